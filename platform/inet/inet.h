// platform/inet/inet.h
// A small HTTP client layer in the shape of the calls the update download
// makes (open, open an address, ask for Content-Length, read, close), built
// on libcurl's easy interface. Not a general Internet API: GET of one
// address, direct connection only, anything the download does not need is
// deliberately missing.
//
// Unlike the classic desktop defaults, every transfer is bounded: in time
// (connect and whole-transfer time-outs, settings of the Internet handle,
// name resolution included) and in memory (a body past kMaxBodyBytes aborts
// the transfer, and a response announcing more is refused before anything is
// allocated), and it can be called off from another thread. The calls still
// block their caller: they belong on a thread that may wait, never on the
// window's.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace inet {

struct Handle;             // an Internet handle or a request handle
using HINTERNET = Handle*;  // nullptr: the call failed

inline constexpr unsigned long INTERNET_OPEN_TYPE_DIRECT = 1;
inline constexpr unsigned long HTTP_QUERY_CONTENT_LENGTH = 5;

inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;

struct Timeouts {
    std::chrono::milliseconds connect{5000};    // name resolution and the TCP handshake
    std::chrono::milliseconds transfer{15000};  // the whole request, redirects included
};

// An Internet handle for the agent name. Only INTERNET_OPEN_TYPE_DIRECT is
// offered: no proxy name, no bypass list, and the environment's proxy
// variables are ignored too. Flags must be 0.
HINTERNET InternetOpenA(const char* agent, unsigned long accessType, const char* proxy,
                        const char* proxyBypass, unsigned long flags);

// Time-outs of the requests opened on an Internet handle from then on.
bool InternetSetTimeouts(HINTERNET internet, const Timeouts& timeouts);
Timeouts InternetQueryTimeouts(HINTERNET internet);  // defaults for a fresh handle

// Once *cancelled turns true (from any thread), the request under way on the
// Internet handle fails within a second, and later ones fail at once. The
// flag must outlive the handle's requests.
bool InternetSetCancelFlag(HINTERNET internet, const std::atomic<bool>* cancelled);

// GETs an http or https address and returns a request handle only for a
// complete response; the HTTP status is not examined. Redirects are
// followed, at most five, only to http or https. The whole body is fetched
// here. No handle when the transfer ended in any error (time-out, reset,
// cancelled), when the body is shorter or longer than its Content-Length,
// or when the response names two different lengths: a cut or ambiguous body
// is no response. Headers must be null with length 0; flags and context are
// unused.
HINTERNET InternetOpenUrlA(HINTERNET internet, const char* url, const char* headers,
                           unsigned long headersLength, unsigned long flags, std::uintptr_t context);

// Only HTTP_QUERY_CONTENT_LENGTH: the header's value as text with a NUL
// after it; *bufferLength is the buffer's size in, the text's length out.
// Fails when the response has no Content-Length or the buffer is too small.
bool HttpQueryInfoA(HINTERNET request, unsigned long infoLevel, void* buffer,
                    unsigned long* bufferLength, unsigned long* index);

// Copies the next bytes of the body; *bytesRead 0 at its end.
bool InternetReadFile(HINTERNET request, void* buffer, unsigned long bytesToRead,
                      unsigned long* bytesRead);

bool InternetCloseHandle(HINTERNET handle);

struct HandleCloser {
    void operator()(Handle* handle) const { InternetCloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<Handle, HandleCloser>;

}  // namespace inet
