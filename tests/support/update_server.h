// Starts tests/support/update_server.py on 127.0.0.1 for one test suite and
// stops it again; the fake desktop the update check talks to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "update/update_ui.h"

namespace tembrix::testing {

// The path of the update record on the update host, as the program asks for
// it; the server answers it with a record that offers PATH_ADDRESS.
inline constexpr char kUpdatePath[] = "/tembrix//software/tembrix04/support/update.txt";

class UpdateServer {
public:
    // Starts the server; port() is 0 when it could not be started.
    explicit UpdateServer(double baseDate);
    ~UpdateServer();
    UpdateServer(const UpdateServer&) = delete;
    UpdateServer& operator=(const UpdateServer&) = delete;

    int port() const { return port_; }
    std::string Url(std::string_view pathAndQuery) const;  // "http://127.0.0.1:port" + it

private:
    int pid_ = -1;
    int toServer_ = -1;  // closing it tells the server to exit
    int port_ = 0;
};

// An address on 127.0.0.1 at a port that nothing listens on.
std::string ClosedUrl(std::string_view path);

// A port on 127.0.0.1 whose listen queue is full and never accepted from:
// a new connection's TCP handshake never completes.
class FullListenQueue {
public:
    FullListenQueue();
    ~FullListenQueue();
    FullListenQueue(const FullListenQueue&) = delete;
    FullListenQueue& operator=(const FullListenQueue&) = delete;
    std::string Url(std::string_view path) const;

private:
    int listener_ = -1;
    std::vector<int> queued_;
    int port_ = 0;
};

// Records every call in order; answers the "Update Found" box with `answer`.
struct FakeUpdateUi : update::UpdateUi {
    bool answer = true;
    std::vector<std::string> events;

    bool AskUpdateFound() override {
        events.push_back("ask");
        return answer;
    }
    void ShowNoUpdate() override { events.push_back("no update"); }
    void SetWaitCursor(bool wait) override { events.push_back(wait ? "wait" : "arrow"); }
    void OpenUrl(std::string_view url) override { events.push_back("open " + std::string(url)); }
};

}  // namespace tembrix::testing
