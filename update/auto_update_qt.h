// A download that runs on a thread of its own and reports back on the
// thread of a Qt object, so that the window's thread never waits on the
// network: not for the name, the connection, the body, or the end of an
// abandoned transfer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/inet/inet.h"

class QObject;

namespace tembrix::update::AutoUpdate {

class BackgroundDownload {
public:
    // The bytes DownloadFile left (empty: no record to judge).
    using Done = std::function<void(std::vector<uint8_t> bytes)>;

    // Starts DownloadFile on a new thread; `done` later runs on `context`'s
    // thread, from its event loop, unless the download was cancelled first
    // or `context` is gone by then.
    BackgroundDownload(std::string address, inet::Timeouts timeouts, QObject* context, Done done);
    // Cancels: the owner may go away while the thread still winds down.
    ~BackgroundDownload();
    BackgroundDownload(const BackgroundDownload&) = delete;
    BackgroundDownload& operator=(const BackgroundDownload&) = delete;

    // Aborts the transfer and drops its outcome; returns at once. The thread
    // is never joined: it ends on its own, within a second, or with the
    // process.
    void Cancel();

    struct Shared;

private:
    std::shared_ptr<Shared> m_Shared;
};

}  // namespace tembrix::update::AutoUpdate
