// tests/x11/startup_test.cpp
// The program's start and end under a private Xvfb: what it has loaded by
// the time its window is mapped (a calculator that pulls in OpenGL, QML or
// its sound library at start pays for them on every launch), and that
// closing its window ends it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/x11/map_watch.h"

namespace {

// The sound library is loaded when a sound first starts, never before.
TEST(StartupLibraries, NoOpenGlQmlOrSoundLibraryWhenTheWindowIsMapped) {
    std::string error;
    auto server = mapwatch::XServer::Start(&error);
    ASSERT_TRUE(server) << error;
    const mapwatch::MapResult result = mapwatch::LaunchUntilMapped(server->Display(), TEMBRIX_PROGRAM, 30);
    ASSERT_TRUE(result.mapped) << result.error;
    EXPECT_GT(result.rssKiB, 0);
    std::string libraries;
    for (const std::string& name : result.heavyLibraries) libraries += " " + name;
    EXPECT_TRUE(result.heavyLibraries.empty()) << "mapped at start-up:" << libraries;
    EXPECT_EQ(result.maps.find("libpulse"), std::string::npos) << "the sound library mapped at start-up";
}

// libcurl and the libraries it needs are loaded only for an update check: a
// start whose check is not due (the last one ran just now) maps none of them.
TEST(StartupLibraries, NoHttpLibraryUnlessAnUpdateCheckIsDue) {
    std::string error;
    auto server = mapwatch::XServer::Start(&error);
    ASSERT_TRUE(server) << error;
    mapwatch::ScratchHome home;
    ASSERT_TRUE(mapwatch::RunOnceAndClose(server->Display(), TEMBRIX_PROGRAM, home, mapwatch::CloseWhen::Idle, 30,
                                          &error))
        << error;
    const mapwatch::MapResult result = mapwatch::LaunchUntilMapped(server->Display(), TEMBRIX_PROGRAM, 30, &home);
    ASSERT_TRUE(result.mapped) << result.error;
    EXPECT_EQ(result.maps.find("libcurl"), std::string::npos) << "libcurl mapped at a start with no check due";
}

struct CloseCase {
    const char* name;
    mapwatch::CloseWhen when;
};

class Shutdown : public ::testing::TestWithParam<CloseCase> {};

// A close request that arrives while the program is still starting (before
// its event loop runs) must end it too, not leave a process without a window.
TEST_P(Shutdown, ClosingTheWindowEndsTheProgramAndKeepsItsSettings) {
    std::string error;
    auto server = mapwatch::XServer::Start(&error);
    ASSERT_TRUE(server) << error;
    mapwatch::ScratchHome home;
    EXPECT_TRUE(mapwatch::RunOnceAndClose(server->Display(), TEMBRIX_PROGRAM, home, GetParam().when, 15, &error))
        << error;
    bool saved = false;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path() + "/.config", ignored)) {
        saved = saved || entry.is_regular_file();
    }
    EXPECT_TRUE(saved) << "no settings written under " << home.Path() << "/.config";
}

INSTANTIATE_TEST_SUITE_P(Close, Shutdown, ::testing::Values(
    CloseCase{"OnceIdle", mapwatch::CloseWhen::Idle},
    CloseCase{"AsSoonAsMapped", mapwatch::CloseWhen::AtMap}),
    [](const auto& info) { return std::string(info.param.name); });

// The scan must see the libraries it looks for, and only those: the GL
// dispatchers every Qt window maps here and look-alike names do not count.
TEST(StartupLibraries, MapsScanFindsEachHeavyLibraryOnce) {
    const char* maps =
        "7f00-7f01 r--p 00000000 08:01 1 /usr/lib/x86_64-linux-gnu/libQt6Widgets.so.6.4.2\n"
        "7f01-7f02 r--p 00000000 08:01 2 /usr/lib/x86_64-linux-gnu/libEGL.so.1.1.0\n"
        "7f02-7f03 r--p 00000000 08:01 3 /usr/lib/x86_64-linux-gnu/libGLX.so.0.0.0\n"
        "7f03-7f04 r--p 00000000 08:01 4 /usr/lib/x86_64-linux-gnu/libGLdispatch.so.0.0.0\n"
        "7f04-7f05 r--p 00000000 08:01 5 /usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0.0.0\n"
        "7f05-7f06 r-xp 00001000 08:01 5 /usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0.0.0\n"
        "7f06-7f07 r--p 00000000 08:01 6 /usr/lib/x86_64-linux-gnu/libQt6OpenGLWidgets.so.6\n"
        "7f07-7f08 r--p 00000000 08:01 7 /usr/lib/x86_64-linux-gnu/libQt6Qml.so.6\n"
        "7f08-7f09 r--p 00000000 08:01 8 /usr/lib/x86_64-linux-gnu/qt6/plugins/xcbglintegrations/libqxcb-glx-integration.so\n"
        "7f09-7f0a rw-p 00000000 00:00 0 [heap]\n"
        "7f0a-7f0b r--p 00000000 08:01 9 /usr/lib/x86_64-linux-gnu/libGL.so.1.7.0";   // no final newline
    EXPECT_EQ(mapwatch::HeavyLibraries(maps),
              (std::vector<std::string>{"libGLX_mesa.so.0.0.0", "libQt6OpenGLWidgets.so.6", "libQt6Qml.so.6",
                                        "libqxcb-glx-integration.so", "libGL.so.1.7.0"}));
    EXPECT_TRUE(mapwatch::HeavyLibraries("7f00-7f01 r--p 0 08:01 1 /usr/lib/libQt6Gui.so.6\n").empty());
}

TEST(StartupLibraries, ResidentSizeIsReadFromStatus) {
    EXPECT_EQ(mapwatch::ResidentKiB("Name:\ttembrix05\nVmPeak:\t  999 kB\nVmRSS:\t   29060 kB\nRssAnon: 1 kB\n"), 29060);
    EXPECT_EQ(mapwatch::ResidentKiB("Name:\tzombie\n"), 0);
}

}  // namespace
