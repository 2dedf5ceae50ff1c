// What the settings' store and the tools' store share: a file of one layout
// and this instance's save queue on it (SaveQueue). A store hands its
// values to the queue's thread as texts; the window's thread never waits
// for the disk or the lock. The program's end waits for the saves of the
// stores it made (FinishPendingSaves).
#pragma once

#include <QString>

#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_file.h"

namespace tembrix::settings {

class SaveQueue;
class QueuedStore;

// The stores a caller waits for, as `{settings, toolChoices}`.
using StoreList = std::initializer_list<std::reference_wrapper<const QueuedStore>>;

class QueuedStore {
public:
    QueuedStore(const QueuedStore&) = delete;
    QueuedStore& operator=(const QueuedStore&) = delete;

protected:
    // `layout` must outlive the store.
    QueuedStore(const FileLayout& layout, QString path);
    ~QueuedStore();  // a save still running finishes on its own

    // Removes what interrupted saves left and reads the file; nullopt for a
    // value that is missing or unusable, by key.
    std::vector<std::optional<std::string>> LoadTexts();
    // The values this instance started on: a save writes those that differ.
    void SetStartingPoint(const ValueTexts& texts);
    // Saves `texts` in the background, `key`'s value counting as changed
    // even when it equals the starting point.
    void SaveChanged(const ValueTexts& texts, std::size_t key);
    // Saves this instance's changes and waits at most `wait` (zero: not at
    // all); true when the file holds them.
    bool SaveAndWait(const ValueTexts& texts, std::chrono::milliseconds wait);

private:
    friend bool FinishPendingSaves(StoreList stores, std::chrono::milliseconds bound);

    std::shared_ptr<SaveQueue> m_Queue;
};

// How long the program, its window already gone, waits for its saves. Longer
// than a save that waits out another instance's lock (kLockPatience).
inline constexpr std::chrono::milliseconds kFinalSaveWait{5000};

// The end of the program: waits, for at most `bound` in all, until each of
// `stores` has saved everything it was given; says on stderr what is not
// saved. True when everything is.
bool FinishPendingSaves(StoreList stores, std::chrono::milliseconds bound);

}  // namespace tembrix::settings
