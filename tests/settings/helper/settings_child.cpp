// A second process for the settings tests:
//   settings_test_child hold-lock LOCKFILE    takes the lock, prints "locked",
//                                             holds it until stdin closes
//   settings_test_child die-at STEP FILE N    saves "Round Function" = N and
//                                             kills itself with SIGKILL right
//                                             after save step STEP (0..3)
#include <QCoreApplication>
#include <QLockFile>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "settings/settings_writer.h"

using namespace tembrix::engine;

namespace {

int HoldLock(const char* lockPath) {
    QLockFile lock(QString::fromLocal8Bit(lockPath));
    if (!lock.tryLock(1000)) return 3;
    std::puts("locked");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

int DieAt(int step, const char* path, const char* round) {
    tembrix::engine::CalculatorState state;
    state.m_RoundDigits = static_cast<int16_t>(std::stoi(round));
    tembrix::settings::SettingsChanges changes{tembrix::settings::SettingTextsOf(state), {}};
    changes.changed[tembrix::settings::Index(tembrix::settings::SettingKey::RoundFunction)] = true;
    tembrix::settings::WriteSettingsFile(QString::fromLocal8Bit(path), changes, [step](tembrix::settings::SaveStep reached) {
        if (static_cast<int>(reached) == step) std::raise(SIGKILL);
    });
    return 4;  // not reached when STEP is a step of the save
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "hold-lock") == 0) return HoldLock(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "die-at") == 0) return DieAt(std::stoi(argv[2]), argv[3], argv[4]);
    return 2;
}
