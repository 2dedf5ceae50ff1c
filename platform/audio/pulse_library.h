// libpulse, the PulseAudio client library, loaded the first time a sound
// starts. Linked at build time it would be mapped, with the libraries it
// needs, at every start of the program, although most starts play nothing.
// The pointers take their types from the headers we build with, so a call
// through them is checked as a direct call would be.
#pragma once

#include <pulse/pulseaudio.h>
#include <pulse/thread-mainloop.h>

namespace audio {

struct PulseLibrary {
    decltype(&pa_threaded_mainloop_new) threaded_mainloop_new;
    decltype(&pa_threaded_mainloop_free) threaded_mainloop_free;
    decltype(&pa_threaded_mainloop_start) threaded_mainloop_start;
    decltype(&pa_threaded_mainloop_stop) threaded_mainloop_stop;
    decltype(&pa_threaded_mainloop_lock) threaded_mainloop_lock;
    decltype(&pa_threaded_mainloop_unlock) threaded_mainloop_unlock;
    decltype(&pa_threaded_mainloop_get_api) threaded_mainloop_get_api;
    decltype(&pa_context_new) context_new;
    decltype(&pa_context_unref) context_unref;
    decltype(&pa_context_connect) context_connect;
    decltype(&pa_context_disconnect) context_disconnect;
    decltype(&pa_context_get_state) context_get_state;
    decltype(&pa_context_errno) context_errno;
    decltype(&pa_context_set_state_callback) context_set_state_callback;
    decltype(&pa_stream_new) stream_new;
    decltype(&pa_stream_unref) stream_unref;
    decltype(&pa_stream_connect_playback) stream_connect_playback;
    decltype(&pa_stream_disconnect) stream_disconnect;
    decltype(&pa_stream_get_state) stream_get_state;
    decltype(&pa_stream_set_state_callback) stream_set_state_callback;
    decltype(&pa_stream_set_write_callback) stream_set_write_callback;
    decltype(&pa_stream_write) stream_write;
    decltype(&pa_stream_get_latency) stream_get_latency;
};

// The loaded library, or nullptr when it cannot be had (not installed, or
// too old to have every call above). Loads on the first call, which may
// read the disk: never call it from the window's thread.
const PulseLibrary* Pulse();

}  // namespace audio
