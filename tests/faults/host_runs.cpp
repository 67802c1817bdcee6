/*
 * Runs the host program on a scenario in a child process and reports how it ended, with small
 * helpers for files and for opening the data it leaves. RunHost writes the configuration, forks,
 * and waits for the child before reading its transcript, so callers see finished output.
 */
#include "host_runs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace velta::faults {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHost = VELTA_FAULT_HOST;
constexpr const char* kPreload = VELTA_FAULT_PRELOAD;
constexpr const char* kModuleDir = VELTA_FAULT_MODULES;
constexpr const char* kPlatformDir = VELTA_FAULT_PLATFORM;

}  // namespace

// A file that can't be opened reads as an empty string, so a missing write count becomes 0 in the
// test and fails its check there.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

Outcome RunHost(const std::string& settings, const fs::path& folder, const fs::path& scenario,
                const std::string& fault) {
    WriteText(folder / "velta.conf", "data_root = " + (folder / "data").string() + "\nmodule_dir = " + kModuleDir +
                                         "\nplatform_dir = " + kPlatformDir + "\n" + settings);
    const pid_t child = fork();
    if (child == 0) {
        const fs::path transcript = folder / "transcript.txt";
        const fs::path errors = folder / "errors.txt";
        // The paths built from folder are used again after chdir, so folder and scenario must be
        // absolute.
        if (chdir(folder.c_str()) != 0 || freopen(transcript.c_str(), "w", stdout) == nullptr ||
            freopen(errors.c_str(), "w", stderr) == nullptr)
            _exit(127);
        if (!fault.empty()) {
            setenv("VELTA_WRITE_FAULT", fault.c_str(), 1);
            setenv("VELTA_WRITE_FAULT_FROM", kOperationMark, 1);
            setenv("LD_PRELOAD", kPreload, 1);
            // The sanitizer's run time is not first in a process with a preloaded library.
            const char* asan = std::getenv("ASAN_OPTIONS");
            // Appended to the caller's own options, which stay in force.
            const std::string options = std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
            setenv("ASAN_OPTIONS", options.c_str(), 1);
        }
        const std::string config = (folder / "velta.conf").string();
        execl(kHost, kHost, "--config", config.c_str(), scenario.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Outcome outcome;
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // An end by a signal gives -1, so a crash other than SIGKILL still counts as a failure told.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.transcript = ReadText(folder / "transcript.txt");
    return outcome;
}

// These folders must match the data_root that RunHost writes.
storage::CatalogueConfig DataOf(const fs::path& folder) {
    storage::CatalogueConfig config;
    config.server = folder / "data" / "srv";
    config.local = folder / "data" / "loc";
    config.system = folder / "data" / "sys";
    config.firm = 1;
    return config;
}

}  // namespace velta::faults
