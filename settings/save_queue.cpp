#include "settings/save_queue.h"

#include <QDir>

#include <system_error>
#include <thread>

namespace tembrix::settings {

std::shared_ptr<SaveQueue> SaveQueue::Create(const FileLayout& layout, QString path) {
    return std::shared_ptr<SaveQueue>(new SaveQueue(layout, std::move(path)));
}

std::vector<std::optional<std::string>> SaveQueue::Load() {
    SettingsFileContent content = LoadSettingsFile(m_Layout, m_Path);
    return std::move(content.values);
}

void SaveQueue::SetStartingPoint(const ValueTexts& texts) {
    const std::lock_guard lock(m_Mutex);
    m_Written = texts;
}

uint64_t SaveQueue::Request(const ValueTexts& texts, std::optional<std::size_t> mark) {
    const std::lock_guard lock(m_Mutex);
    m_Pending = texts;
    m_Marks.resize(m_Layout.keys.size(), false);
    if (mark && *mark < m_Marks.size()) m_Marks[*mark] = true;
    if (!m_Running) StartThread();
    m_Wake.notify_one();
    return ++m_Requested;
}

// Under the mutex. Detached: the thread owns what it uses, so a process that
// ends while a save is still on the disk ends with it. std::thread throws
// when the system has no thread to give (a process limit); the request then
// stays pending, and the next one tries again.
void SaveQueue::StartThread() {
    try {
        std::thread([self = shared_from_this()] { self->Run(); }).detach();
        m_Running = true;
    } catch (const std::system_error& e) {
        ReportSettingsProblem(QStringLiteral("could not start saving %1: %2; the change is kept for the next save")
                                  .arg(QDir::toNativeSeparators(m_Path), QString::fromLocal8Bit(e.what())));
    }
}

SaveOutcome SaveQueue::WaitFor(uint64_t request, std::chrono::milliseconds wait) {
    std::unique_lock lock(m_Mutex);
    const bool ended = m_Done.wait_for(lock, wait, [&] { return m_Finished >= request || !m_Running; });
    if (m_Finished >= request) return m_LastSaved ? SaveOutcome::Saved : SaveOutcome::Failed;
    return ended ? SaveOutcome::Failed : SaveOutcome::Pending;
}

SaveOutcome SaveQueue::WaitForAll(std::chrono::milliseconds wait) {
    uint64_t requested = 0;
    {
        const std::lock_guard lock(m_Mutex);
        requested = m_Requested;
    }
    return WaitFor(requested, wait);
}

void SaveQueue::Stop() {
    const std::lock_guard lock(m_Mutex);
    m_Stop = true;
    m_Wake.notify_one();
}

void SaveQueue::Run() {
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Wake.wait(lock, [&] { return m_Pending || m_Stop; });
        if (!m_Pending) {
            m_Running = false;
            m_Done.notify_all();
            return;
        }
        // The changes are taken once the save holds the lock (or has waited
        // it out): a choice made while it waits joins this save instead of
        // waiting for the lock again after it.
        uint64_t request = 0;
        SettingsChanges changes;
        lock.unlock();
        const bool saved = WriteSettingsFile(m_Layout, m_Path, [&] {
            const std::lock_guard taking(m_Mutex);
            request = m_Requested;
            changes = TakeChanges();
            return changes;
        });
        lock.lock();
        Finish(request, changes, saved);
    }
}

// Under the mutex.
SettingsChanges SaveQueue::TakeChanges() {
    SettingsChanges changes{*m_Pending, std::vector<bool>(m_Pending->size(), false)};
    for (std::size_t i = 0; i < changes.values.size(); ++i) {
        const bool marked = i < m_Marks.size() && m_Marks[i];
        changes.changed[i] = marked || !m_Written || i >= m_Written->size() || (*m_Written)[i] != changes.values[i];
    }
    m_Pending.reset();
    m_Marks.assign(m_Layout.keys.size(), false);
    return changes;
}

// Under the mutex. A failed save leaves its changes for the next one: the
// starting point stays and the marks return.
void SaveQueue::Finish(uint64_t request, const SettingsChanges& changes, bool saved) {
    if (saved) {
        m_Written = changes.values;
    } else {
        m_Marks.resize(changes.changed.size(), false);
        for (std::size_t i = 0; i < changes.changed.size(); ++i) m_Marks[i] = m_Marks[i] || changes.changed[i];
    }
    m_Finished = request;
    m_LastSaved = saved;
    m_Done.notify_all();
}

}  // namespace tembrix::settings
