// veltahost [--config FILE] [--trace] SCENARIO: runs a scenario and prints its transcript: the story of
// the run, or with --trace every entry, the host calls and the forms' events among them.
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>

#include "config.h"
#include "scenario.h"
#include "text_file.h"

namespace {

using velta::host::Transcript;

// Prints each entry the run shows; a block of the scenario's comments stands apart from what went before.
class TranscriptPrinter {
public:
    explicit TranscriptPrinter(bool trace) : trace_(trace) {}

    void operator()(const Transcript::Entry& entry) {
        if (!trace_ && !Transcript::InStory(entry)) return;
        const bool heading = entry.kind == Transcript::Kind::Heading;
        if (heading && printed_ && !afterHeading_) std::cout << '\n';
        std::cout << Transcript::Render(entry) << std::flush;
        printed_ = true;
        afterHeading_ = heading;
    }

private:
    bool trace_;
    bool printed_ = false;
    bool afterHeading_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    velta::host::HostConfig config;
    const char* scenarioPath = nullptr;
    bool trace = false;
    std::string error;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--config") == 0 && i + 1 < argc) {
            if (!velta::host::ReadConfig(argv[++i], config, error)) {
                std::cerr << "veltahost: " << error << "\n";
                return 2;
            }
        } else if (std::strcmp(argv[i], "--trace") == 0) {
            trace = true;
        } else if (scenarioPath == nullptr) {
            scenarioPath = argv[i];
        } else {
            scenarioPath = nullptr;
            break;
        }
    }
    if (scenarioPath == nullptr) {
        std::cerr << "usage: veltahost [--config FILE] [--trace] SCENARIO\n";
        return 2;
    }
    std::ifstream scenario;
    if (!velta::host::OpenTextFile(scenarioPath, "scenario", scenario, error)) {
        std::cerr << "veltahost: " << error << "\n";
        return 2;
    }
    bool ok;
    try {
        velta::host::Host host(config);
        host.SetEcho(TranscriptPrinter(trace));
        ok = velta::host::ScenarioRunner(host).Run(scenario);
    } catch (const std::exception& failure) {
        // What the steps do not catch: the host could not start (its data folder) or stop.
        std::cerr << "veltahost: " << failure.what() << "\n";
        return 2;
    }
    return ok ? 0 : 1;
}
