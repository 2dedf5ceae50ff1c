// The save thread of one store: each store has a queue of its own, even on
// a file another store of this process uses. Several instances may run at
// once, so a save writes only what this instance changed: it reads the file
// again, applies this instance's changes and replaces the file in one step.
// A value counts as changed when it differs from what this instance last
// loaded or wrote, or when it was marked changed. Requests coalesce: the
// newest texts win and the marks add up. The thread may wait seconds for the
// lock; the window's thread never waits for it. A save takes what is pending
// when it holds the lock, so requests made while it waits are written by it,
// and the last choice is never more than one lock wait from the file.
#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "settings/settings_file.h"
#include "settings/settings_writer.h"

namespace tembrix::settings {

enum class SaveOutcome { Saved, Failed, Pending };

class SaveQueue : public std::enable_shared_from_this<SaveQueue> {
public:
    // `layout` must outlive the queue; the queue lives until its last owner
    // lets go and its save is done, or the process ends.
    static std::shared_ptr<SaveQueue> Create(const FileLayout& layout, QString path);

    const QString& Path() const { return m_Path; }

    // Removes what interrupted saves left and reads the file; nullopt for a
    // value that is missing or unusable.
    std::vector<std::optional<std::string>> Load();
    // The values this instance started on: a save writes those that differ.
    void SetStartingPoint(const ValueTexts& texts);

    // Hands `texts` to the save thread, `mark`'s value counting as changed
    // even when it equals the starting point. Returns the request's number.
    // When no thread can be started the request stays pending for the next
    // one, and waiting for it gives Failed at once.
    uint64_t Request(const ValueTexts& texts, std::optional<std::size_t> mark);

    // Waits at most `wait` for the request and those before it.
    SaveOutcome WaitFor(uint64_t request, std::chrono::milliseconds wait);
    // The same for everything requested so far.
    SaveOutcome WaitForAll(std::chrono::milliseconds wait);

    // The owner is gone: the thread ends once nothing is pending.
    void Stop();

private:
    SaveQueue(const FileLayout& layout, QString path) : m_Layout(layout), m_Path(std::move(path)) {}
    void StartThread();
    void Run();
    SettingsChanges TakeChanges();
    void Finish(uint64_t request, const SettingsChanges& changes, bool saved);

    const FileLayout& m_Layout;
    const QString m_Path;
    std::mutex m_Mutex;
    std::condition_variable m_Wake, m_Done;
    std::optional<ValueTexts> m_Written;  // what this instance loaded or last wrote
    std::optional<ValueTexts> m_Pending;
    std::vector<bool> m_Marks;
    uint64_t m_Requested = 0, m_Finished = 0;
    bool m_LastSaved = true;
    bool m_Running = false, m_Stop = false;
};

}  // namespace tembrix::settings
