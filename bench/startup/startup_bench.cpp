// bench/startup/startup_bench.cpp
// Start-up cost of tembrix05 beside a bare Qt window with the same client
// area, each launched afresh under one private Xvfb: the time from fork to
// the MapNotify of the main window, the resident memory at that moment, and
// how many OpenGL or QML libraries were mapped then. "first" starts have
// empty settings, so the program's first-start update check is due (it
// starts once the window is shown); "settled" starts reuse the settings one
// closed session left behind, as a user's everyday start does.
// Aims: tembrix05 under 1.1x of the bare window's time and 1.15x of its
// memory, with no OpenGL or QML library mapped; a first start, check due and
// offline, within 1.1x of a usual start, with no libcurl mapped.
#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/x11/map_watch.h"

namespace {

constexpr double kLaunchTimeout = 20;

mapwatch::XServer* Server(std::string* error) {
    static std::unique_ptr<mapwatch::XServer> server = mapwatch::XServer::Start(error);
    return server.get();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Tally {
    std::vector<double> seconds;
    double rssKiB = 0;
    size_t heavy = 0;
    void Add(const mapwatch::MapResult& r) {
        seconds.push_back(r.seconds);
        rssKiB += double(r.rssKiB);
        heavy = std::max(heavy, r.heavyLibraries.size());
    }
    double MeanRssMiB() const { return seconds.empty() ? 0 : rssKiB / 1024 / double(seconds.size()); }
};

// One launch, or false with the benchmark marked failed.
bool Launch(benchmark::State& state, const std::string& display, const char* program,
            mapwatch::MapResult& result, const mapwatch::ScratchHome* home = nullptr) {
    result = mapwatch::LaunchUntilMapped(display, program, kLaunchTimeout, home);
    if (!result.mapped) state.SkipWithError((std::string(program) + ": " + result.error).c_str());
    return result.mapped;
}

// Today's local date as the settings store writes it ("YYYY-MM-DD").
std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// One closed session leaves the settings of a usual start: its scheduled
// check ended and was stamped today. A session closed while its check was
// still under way stamps nothing, so it is run again.
bool Settle(const std::string& display, const char* program, const mapwatch::ScratchHome& home,
            std::string* error) {
    for (int session = 0; session < 5; ++session) {
        if (!mapwatch::RunOnceAndClose(display, program, home, mapwatch::CloseWhen::Idle, kLaunchTimeout, error))
            return false;
        std::stringstream settings;
        settings << std::ifstream(home.Path() + "/.config/Tembrix 2005.conf").rdbuf();
        // QSettings writes the blanks of a key as %20.
        if (settings.str().find("Last%20Auto%20Check=" + Today()) != std::string::npos) return true;
    }
    *error = "no session stamped its update check";
    return false;
}

void Report(benchmark::State& state, const Tally& tally) {
    state.counters["map_ms_median"] = Median(tally.seconds) * 1000;
    state.counters["rss_MiB"] = tally.MeanRssMiB();
    state.counters["gl_qml_libs"] = double(tally.heavy);
}

void BM_Startup(benchmark::State& state, const char* program) {
    std::string error;
    mapwatch::XServer* server = Server(&error);
    if (!server) return state.SkipWithError(error.c_str());
    mapwatch::MapResult result;
    if (!Launch(state, server->Display(), program, result)) return;   // warm the caches
    Tally tally;
    for (auto _ : state) {
        if (!Launch(state, server->Display(), program, result)) return;
        state.SetIterationTime(result.seconds);
        tally.Add(result);
    }
    Report(state, tally);
}

// Alternates the two programs so that drift in the machine's load hits both
// alike; the time is tembrix05's, the ratios are against the bare window.
void BM_StartupVsBare(benchmark::State& state, const char* program, const char* bare, bool settled) {
    std::string error;
    mapwatch::XServer* server = Server(&error);
    if (!server) return state.SkipWithError(error.c_str());
    mapwatch::ScratchHome home;
    if (settled && !Settle(server->Display(), program, home, &error)) {
        return state.SkipWithError(("first session: " + error).c_str());
    }
    const mapwatch::ScratchHome* kept = settled ? &home : nullptr;
    mapwatch::MapResult result;
    Tally ours, base;
    for (auto _ : state) {
        if (!Launch(state, server->Display(), bare, result)) return;
        base.Add(result);
        if (!Launch(state, server->Display(), program, result, kept)) return;
        ours.Add(result);
        state.SetIterationTime(result.seconds);
    }
    Report(state, ours);
    state.counters["time_ratio"] = Median(ours.seconds) / Median(base.seconds);
    state.counters["rss_ratio"] = ours.MeanRssMiB() / base.MeanRssMiB();
    state.SetLabel("aim: time_ratio < 1.1, rss_ratio < 1.15, gl_qml_libs 0");
}

// Takes this process, and every program it starts from now on, into a
// network namespace of its own with no interface up: offline for certain,
// whatever this machine's network. The X server is still reached through its
// socket file. Empty, or why not.
std::string GoOffline() {
    static const std::string why = unshare(CLONE_NEWNET) == 0 ? "" : std::string(std::strerror(errno));
    return why;
}

// First starts (empty settings, the weekly check due, offline) alternated
// with usual starts (no check due); the time is the first start's, the
// ratios are against the usual start, and curl_at_map counts first starts
// that had libcurl mapped by the time their window was.
void BM_FirstVsUsual(benchmark::State& state, const char* program) {
    std::string error;
    mapwatch::XServer* server = Server(&error);
    if (!server) return state.SkipWithError(error.c_str());
    const std::string notOffline = GoOffline();
    mapwatch::ScratchHome usualHome;
    if (!Settle(server->Display(), program, usualHome, &error))
        return state.SkipWithError(("first session: " + error).c_str());
    mapwatch::MapResult result;
    Tally first, usual;
    int curlAtMap = 0;
    for (auto _ : state) {
        if (!Launch(state, server->Display(), program, result)) return;
        first.Add(result);
        curlAtMap += result.maps.find("libcurl") != std::string::npos;
        state.SetIterationTime(result.seconds);
        if (!Launch(state, server->Display(), program, result, &usualHome)) return;
        usual.Add(result);
    }
    Report(state, first);
    state.counters["time_ratio"] = Median(first.seconds) / Median(usual.seconds);
    state.counters["rss_ratio"] = first.MeanRssMiB() / usual.MeanRssMiB();
    state.counters["curl_at_map"] = curlAtMap;
    state.SetLabel(notOffline.empty() ? "offline; aim: time_ratio <= 1.1, curl_at_map 0"
                                      : "NOT isolated from the network (" + notOffline + ")");
}

const int kRegistered = [] {
    const int iterations = 20;
    benchmark::RegisterBenchmark("Startup/bare_window", BM_Startup, BARE_WINDOW)
        ->UseManualTime()->Iterations(iterations)->Unit(benchmark::kMillisecond);
    for (bool settled : {false, true}) {
        const std::string name = std::string("Startup/tembrix05_vs_bare/") + (settled ? "settled" : "first");
        benchmark::RegisterBenchmark(name.c_str(), BM_StartupVsBare, TEMBRIX_PROGRAM, BARE_WINDOW, settled)
            ->UseManualTime()->Iterations(iterations)->Unit(benchmark::kMillisecond);
    }
    // Last: it leaves the process offline.
    benchmark::RegisterBenchmark("Startup/tembrix05_first_start_check_due_offline_vs_usual", BM_FirstVsUsual,
                                 TEMBRIX_PROGRAM)
        ->UseManualTime()->Iterations(iterations)->Unit(benchmark::kMillisecond);
    return 0;
}();

}  // namespace

BENCHMARK_MAIN();
