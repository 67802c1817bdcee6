// veltahost [--config FILE] SCENARIO: runs a scenario and prints its transcript.
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>

#include "config.h"
#include "scenario.h"
#include "text_file.h"

int main(int argc, char** argv) {
    velta::host::HostConfig config;
    const char* scenarioPath = nullptr;
    std::string error;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--config") == 0 && i + 1 < argc) {
            if (!velta::host::ReadConfig(argv[++i], config, error)) {
                std::cerr << "veltahost: " << error << "\n";
                return 2;
            }
        } else if (scenarioPath == nullptr) {
            scenarioPath = argv[i];
        } else {
            scenarioPath = nullptr;
            break;
        }
    }
    if (scenarioPath == nullptr) {
        std::cerr << "usage: veltahost [--config FILE] SCENARIO\n";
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
        host.SetEcho([](std::string_view text) { std::cout << text << std::flush; });
        ok = velta::host::ScenarioRunner(host).Run(scenario);
    } catch (const std::exception& failure) {
        // What the steps do not catch: the host could not start (its data folder) or stop.
        std::cerr << "veltahost: " << failure.what() << "\n";
        return 2;
    }
    return ok ? 0 : 1;
}
