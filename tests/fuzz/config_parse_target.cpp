// The host configuration is written by hand: any text must give a configuration or an error
// naming the line, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    velta::host::HostConfig config;
    std::string error;
    if (velta::host::ParseConfig(in, "fuzz.conf", "/base", config, error)) {
        if (config.language != 1 && config.language != 2) std::abort();
    } else if (error.rfind("fuzz.conf:", 0) != 0) {
        std::abort();
    }
    return 0;
}
