#include "update/auto_update_qt.h"

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "update/auto_update.h"

namespace tembrix::update::AutoUpdate {

// Owned jointly by the starter and the thread, so either may end first.
struct BackgroundDownload::Shared {
    std::atomic<bool> cancelled{false};  // also the transfer's abort flag
    // Orders Cancel against the thread's posting of the outcome, so that
    // nothing is posted to a context that Cancel's caller is about to
    // destroy. Held only around those two short steps, never while the
    // network is waited for.
    std::mutex posting;
};

namespace {

using Shared = BackgroundDownload::Shared;

void Post(const std::shared_ptr<Shared>& shared, QObject* context, BackgroundDownload::Done done,
          std::vector<uint8_t> bytes) {
    const std::lock_guard lock(shared->posting);
    if (shared->cancelled) return;
    QMetaObject::invokeMethod(
        context,
        [shared, done = std::move(done), bytes = std::move(bytes)]() mutable {
            // Cancelled after the post but before its turn: dropped too.
            if (!shared->cancelled) done(std::move(bytes));
        },
        Qt::QueuedConnection);
}

}  // namespace

BackgroundDownload::BackgroundDownload(std::string address, inet::Timeouts timeouts, QObject* context, Done done)
    : m_Shared(std::make_shared<Shared>()) {
    auto run = [shared = m_Shared, address = std::move(address), timeouts, context, done]() mutable {
        std::vector<uint8_t> bytes;
        DownloadFile(address, bytes, timeouts, &shared->cancelled);
        Post(shared, context, std::move(done), std::move(bytes));
    };
    try {
        std::thread(std::move(run)).detach();
    } catch (const std::system_error&) {
        // No thread to be had: no download, so no record, reported as usual.
        Post(m_Shared, context, std::move(done), {});
    }
}

BackgroundDownload::~BackgroundDownload() { Cancel(); }

void BackgroundDownload::Cancel() {
    const std::lock_guard lock(m_Shared->posting);
    m_Shared->cancelled = true;
}

}  // namespace tembrix::update::AutoUpdate
