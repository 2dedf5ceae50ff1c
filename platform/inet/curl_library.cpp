#include "platform/inet/curl_library.h"

#include <dlfcn.h>

#include <cstdint>
#include <mutex>

namespace inet {
namespace {

template <class Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The soname of libcurl's ABI 4, the one the headers we build with describe.
const CurlLibrary* Load() {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static CurlLibrary curl{};
    const bool complete = Resolve(library, "curl_global_init", curl.global_init) &&
                          Resolve(library, "curl_easy_init", curl.easy_init) &&
                          Resolve(library, "curl_easy_setopt", curl.easy_setopt) &&
                          Resolve(library, "curl_easy_perform", curl.easy_perform) &&
                          Resolve(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                          Resolve(library, "curl_slist_append", curl.slist_append) &&
                          Resolve(library, "curl_slist_free_all", curl.slist_free_all);
    // OpenSSL (libcurl's TLS) would otherwise free its global state from an
    // atexit handler at the process's end, while a download thread that is
    // never joined may still be in a transfer; that state now ends with the
    // process. Asked before curl_global_init, whose init call would register
    // the handler. A libcurl on another TLS library has no such symbol.
    using InitCrypto = int (*)(uint64_t options, const void* settings);
    constexpr uint64_t kNoAtExit = 0x00080000;  // OPENSSL_INIT_NO_ATEXIT
    if (const auto initCrypto = reinterpret_cast<InitCrypto>(dlsym(library, "OPENSSL_init_crypto")))
        initCrypto(kNoAtExit, nullptr);
    // The library stays loaded for the rest of the run: libcurl's global
    // state must not be unloaded under a later request.
    if (!complete || curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    return &curl;
}

}  // namespace

const CurlLibrary* Curl() {
    static std::once_flag once;
    static const CurlLibrary* loaded = nullptr;
    std::call_once(once, [] { loaded = Load(); });
    return loaded;
}

}  // namespace inet
