// libcurl, loaded the first time a request is made. Linked at build time it
// would be mapped, with the two dozen libraries it needs, at every start of
// the program, although most starts fetch nothing.
#pragma once

#include <curl/curl.h>

namespace inet {

struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* curl);
    void (*easy_cleanup)(CURL* curl);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
};

// The loaded and initialised library, or nullptr when it cannot be had
// (then no request can be made: no network, as far as the caller knows).
const CurlLibrary* Curl();

}  // namespace inet
