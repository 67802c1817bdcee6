// veltahost [--config FILE] SCENARIO: runs a scenario and prints its transcript.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#include "config.h"
#include "scenario.h"

int main(int argc, char** argv) {
    velta::host::HostConfig config;
    const char* scenarioPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--config") == 0 && i + 1 < argc) {
            std::string error;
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
    std::ifstream scenario(scenarioPath);
    if (!scenario) {
        std::cerr << "veltahost: cannot read scenario " << scenarioPath << "\n";
        return 2;
    }
    bool ok;
    {
        velta::host::Host host(config);
        host.SetEcho([](std::string_view text) { std::cout << text << std::flush; });
        ok = velta::host::ScenarioRunner(host).Run(scenario);
    }
    return ok ? 0 : 1;
}
