#include "platform/audio/pulse_library.h"

#include <dlfcn.h>

#include <mutex>

namespace audio {
namespace {

template <class Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool ResolveMainloop(void* library, PulseLibrary& pa) {
    return Resolve(library, "pa_threaded_mainloop_new", pa.threaded_mainloop_new) &&
           Resolve(library, "pa_threaded_mainloop_free", pa.threaded_mainloop_free) &&
           Resolve(library, "pa_threaded_mainloop_start", pa.threaded_mainloop_start) &&
           Resolve(library, "pa_threaded_mainloop_stop", pa.threaded_mainloop_stop) &&
           Resolve(library, "pa_threaded_mainloop_lock", pa.threaded_mainloop_lock) &&
           Resolve(library, "pa_threaded_mainloop_unlock", pa.threaded_mainloop_unlock) &&
           Resolve(library, "pa_threaded_mainloop_get_api", pa.threaded_mainloop_get_api);
}

bool ResolveContext(void* library, PulseLibrary& pa) {
    return Resolve(library, "pa_context_new", pa.context_new) &&
           Resolve(library, "pa_context_unref", pa.context_unref) &&
           Resolve(library, "pa_context_connect", pa.context_connect) &&
           Resolve(library, "pa_context_disconnect", pa.context_disconnect) &&
           Resolve(library, "pa_context_get_state", pa.context_get_state) &&
           Resolve(library, "pa_context_errno", pa.context_errno) &&
           Resolve(library, "pa_context_set_state_callback", pa.context_set_state_callback);
}

bool ResolveStream(void* library, PulseLibrary& pa) {
    return Resolve(library, "pa_stream_new", pa.stream_new) &&
           Resolve(library, "pa_stream_unref", pa.stream_unref) &&
           Resolve(library, "pa_stream_connect_playback", pa.stream_connect_playback) &&
           Resolve(library, "pa_stream_disconnect", pa.stream_disconnect) &&
           Resolve(library, "pa_stream_get_state", pa.stream_get_state) &&
           Resolve(library, "pa_stream_set_state_callback", pa.stream_set_state_callback) &&
           Resolve(library, "pa_stream_set_write_callback", pa.stream_set_write_callback) &&
           Resolve(library, "pa_stream_write", pa.stream_write) &&
           Resolve(library, "pa_stream_get_latency", pa.stream_get_latency);
}

// The soname of libpulse's ABI 0, the one the headers we build with describe.
// The library stays loaded for the rest of the run: its threads may outlive
// any one sound, and unloading under them would pull the code from beneath.
const PulseLibrary* Load() {
    void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static PulseLibrary pa{};
    if (!ResolveMainloop(library, pa) || !ResolveContext(library, pa) || !ResolveStream(library, pa))
        return nullptr;
    return &pa;
}

}  // namespace

const PulseLibrary* Pulse() {
    static std::once_flag once;
    static const PulseLibrary* loaded = nullptr;
    std::call_once(once, [] { loaded = Load(); });
    return loaded;
}

}  // namespace audio
