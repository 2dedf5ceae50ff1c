// A second process for the settings tests:
//   settings_test_child hold-lock LOCKFILE    takes the lock, prints "locked",
//                                             holds it until stdin closes
//   settings_test_child die-at STEP FILE N    saves "Round Function" = N and
//                                             kills itself with SIGKILL right
//                                             after save step STEP
//   settings_test_child save FILE KEY N       an instance: loads FILE, prints
//                                             "loaded", and once a line comes
//                                             on stdin chooses N for KEY
//                                             ("round" or "equals"), saves and
//                                             prints "saved" or "not saved"
//   settings_test_child few-threads FILE N    loads FILE, chooses Round N and
//                                             saves under a process limit that
//                                             leaves no thread to start, then
//                                             again without it; prints both
//                                             outcomes ("saved", "not saved")
#include <QCoreApplication>
#include <QLockFile>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "settings/settings_store.h"
#include "settings/settings_writer.h"

using namespace tembrix;
using namespace std::chrono_literals;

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
    engine::CalculatorState state;
    state.m_RoundDigits = static_cast<int16_t>(std::stoi(round));
    settings::SettingsChanges changes{settings::SettingTextsOf(state), std::vector<bool>(settings::kSettingCount, false)};
    changes.changed[settings::Index(settings::SettingKey::RoundFunction)] = true;
    settings::WriteSettingsFile(settings::DefaultsFileLayout(), QString::fromLocal8Bit(path), changes,
                                [step](settings::SaveStep reached) {
                                    if (static_cast<int>(reached) == step) std::raise(SIGKILL);
                                });
    return 4;  // not reached when STEP is a step of the save
}

void Say(bool saved) {
    std::puts(saved ? "saved" : "not saved");
    std::fflush(stdout);
}

int Save(const char* path, const char* key, const char* value) {
    settings::SettingsStore store(QString::fromLocal8Bit(path));
    engine::CalculatorState state;
    store.Load(state);
    std::puts("loaded");
    std::fflush(stdout);
    if (std::getchar() == EOF) return 5;
    const bool round = std::strcmp(key, "round") == 0;
    (round ? state.m_RoundDigits : state.m_EqualsMode) = static_cast<int16_t>(std::stoi(value));
    store.Changed(state, round ? settings::SettingKey::RoundFunction : settings::SettingKey::EqualsFunction);
    Say(store.Save(state, 20s));
    return 0;
}

// Root is not held to RLIMIT_NPROC: the limited save runs as "nobody".
int FewThreads(const char* path, const char* round) {
    settings::SettingsStore store(QString::fromLocal8Bit(path));
    engine::CalculatorState state;
    store.Load(state);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 6;
    rlimit before{};
    getrlimit(RLIMIT_NPROC, &before);
    const rlimit one{1, before.rlim_max};
    if (setrlimit(RLIMIT_NPROC, &one) != 0) return 7;
    state.m_RoundDigits = static_cast<int16_t>(std::stoi(round));
    store.Changed(state, settings::SettingKey::RoundFunction);
    Say(store.Save(state, 2s));
    if (setrlimit(RLIMIT_NPROC, &before) != 0) return 8;
    Say(store.Save(state, 5s));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc == 3 && mode == "hold-lock") return HoldLock(argv[2]);
    if (argc == 5 && mode == "die-at") return DieAt(std::stoi(argv[2]), argv[3], argv[4]);
    if (argc == 5 && mode == "save") return Save(argv[2], argv[3], argv[4]);
    if (argc == 4 && mode == "few-threads") return FewThreads(argv[2], argv[3]);
    return 2;
}
