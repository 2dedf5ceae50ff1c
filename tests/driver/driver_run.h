// Runs the real tembrix05-keys binary (its path in TEMBRIX_KEYS) and keeps
// what it printed on stdout and its exit code.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tembrix::testing {

struct DriverRun {
    std::string out;
    int exitCode = -1;
};

inline std::string ShellQuoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// stderr is dropped: the tests check that nothing reaches stdout on errors.
inline DriverRun Keys(const std::vector<std::string>& args) {
    std::string cmd = ShellQuoted(TEMBRIX_KEYS);
    for (const std::string& a : args) cmd += " " + ShellQuoted(a);
    cmd += " 2>/dev/null";
    DriverRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) run.out.append(buf, n);
    int status = pclose(pipe);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

}  // namespace tembrix::testing
