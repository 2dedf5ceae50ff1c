#include "settings/settings_store.h"

#include <QStandardPaths>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "constants/app_title.h"
#include "settings/settings_file.h"
#include "settings/settings_writer.h"

namespace tembrix::settings {
namespace {

using namespace std::chrono_literals;

// At unload: long enough for a save that waits out the lock, short enough
// that closing the window ends the program within a second.
constexpr auto kUnloadWait = 700ms;

using Marks = std::array<bool, kSettingCount>;

}  // namespace

// The save thread and what it shares with the window's thread. Requests
// coalesce: the newest texts win and the marks add up.
class SettingsStore::Writer : public std::enable_shared_from_this<Writer> {
public:
    explicit Writer(QString path) : m_Path(std::move(path)) {}

    const QString& Path() const { return m_Path; }

    void SetStartingPoint(const SettingTexts& texts) {
        const std::lock_guard lock(m_Mutex);
        m_Written = texts;
    }

    uint64_t Request(const SettingTexts& texts, std::optional<SettingKey> mark) {
        const std::lock_guard lock(m_Mutex);
        m_Pending = texts;
        if (mark) m_Marks[Index(*mark)] = true;
        if (!m_Running) {
            m_Running = true;
            // Detached: it owns what it uses, so a process that ends while
            // a save is still on the disk ends with it.
            std::thread([self = shared_from_this()] { self->Run(); }).detach();
        }
        m_Wake.notify_one();
        return ++m_Requested;
    }

    bool WaitFor(uint64_t request, std::chrono::milliseconds wait) {
        std::unique_lock lock(m_Mutex);
        return m_Done.wait_for(lock, wait, [&] { return m_Finished >= request; }) && m_LastSaved;
    }

    void Stop() {
        const std::lock_guard lock(m_Mutex);
        m_Stop = true;
        m_Wake.notify_one();
    }

private:
    void Run() {
        std::unique_lock lock(m_Mutex);
        for (;;) {
            m_Wake.wait(lock, [&] { return m_Pending || m_Stop; });
            if (!m_Pending) return;
            const uint64_t request = m_Requested;
            const SettingsChanges changes = TakeChanges();
            lock.unlock();
            const bool saved = WriteSettingsFile(m_Path, changes);
            lock.lock();
            Finish(request, changes, saved);
        }
    }

    // Under the mutex.
    SettingsChanges TakeChanges() {
        SettingsChanges changes{*m_Pending, {}};
        for (SettingKey key : kSettingKeys) {
            const std::size_t i = Index(key);
            changes.changed[i] = m_Marks[i] || !m_Written || (*m_Written)[i] != changes.values[i];
        }
        m_Pending.reset();
        m_Marks = {};
        return changes;
    }

    // Under the mutex. A failed save leaves its changes for the next one:
    // the starting point stays and the marks return.
    void Finish(uint64_t request, const SettingsChanges& changes, bool saved) {
        if (saved) {
            m_Written = changes.values;
        } else {
            for (std::size_t i = 0; i < kSettingCount; ++i) m_Marks[i] = m_Marks[i] || changes.changed[i];
        }
        m_Finished = request;
        m_LastSaved = saved;
        m_Done.notify_all();
    }

    const QString m_Path;
    std::mutex m_Mutex;
    std::condition_variable m_Wake, m_Done;
    std::optional<SettingTexts> m_Written;  // what this instance loaded or last wrote
    std::optional<SettingTexts> m_Pending;
    Marks m_Marks{};
    uint64_t m_Requested = 0, m_Finished = 0;
    bool m_LastSaved = true;
    bool m_Running = false, m_Stop = false;
};

SettingsStore::SettingsStore(QString path) : m_Writer(std::make_shared<Writer>(std::move(path))) {}

SettingsStore::~SettingsStore() { m_Writer->Stop(); }

void SettingsStore::Load(engine::CalculatorState& state) {
    RemoveStraySaveFiles(m_Writer->Path());
    const StoredFile stored = ReadStoredFile(m_Writer->Path());
    if (!stored.readError.isEmpty())
        ReportSettingsProblem(QStringLiteral("could not read %1: %2; starting on the defaults").arg(m_Writer->Path(), stored.readError));
    const SettingsFileContent content = ParseSettingsFile(stored.bytes);
    for (SettingKey key : kSettingKeys) {
        const auto& text = content.values[Index(key)];
        if (!text || !ReadSettingText(state, key, *text)) SetSettingDefault(state, key);
    }
    m_Writer->SetStartingPoint(SettingTextsOf(state));
}

void SettingsStore::Changed(const engine::CalculatorState& state, SettingKey key) { m_Writer->Request(SettingTextsOf(state), key); }

bool SettingsStore::Save(const engine::CalculatorState& state, std::chrono::milliseconds wait) {
    const uint64_t request = m_Writer->Request(SettingTextsOf(state), std::nullopt);
    return m_Writer->WaitFor(request, wait);
}

QString UserSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           QString::fromLatin1(constants::kAppTitle) + QStringLiteral(".conf");
}

SettingsStore& UserSettings() {
    // Never destroyed: a save may still be running when the process ends.
    static SettingsStore* const store = new SettingsStore(UserSettingsPath());
    return *store;
}

void LoadSettings(engine::CalculatorState& state) { UserSettings().Load(state); }

void SettingChanged(const engine::CalculatorState& state, SettingKey key) { UserSettings().Changed(state, key); }

bool SaveSettings(const engine::CalculatorState& state) {
    if (UserSettings().Save(state, kUnloadWait)) return true;
    ReportSettingsProblem(QStringLiteral("the settings of this run were not saved"));
    return false;
}

}  // namespace tembrix::settings
