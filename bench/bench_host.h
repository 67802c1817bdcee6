// A host of its own for a benchmark: data in a temporary folder that goes with it, modules from a
// folder beside the executable's, no call log and no kept transcript (the cases measure the
// modules, not the log).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench_options.h"
#include "core/host.h"
#include "core/linker.h"
#include "core/loader.h"
#include "platform/platform.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"

namespace velta::bench {

struct BenchHost {
    std::filesystem::path root;
    std::unique_ptr<host::Host> host;
    storage::Connection* connection = nullptr;

    // `name` names the data folder; `moduleFolder` lies beside the executable's folder.
    BenchHost(const std::string& name, const char* moduleFolder)
        : root(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
        host::HostConfig config;
        config.dataRoot = root;
        config.moduleDir = host::ExecutableDirectory() / ".." / moduleFolder;
        config.developer = true;
        config.recordCalls = false;
        config.keepTranscript = false;
        host = std::make_unique<host::Host>(config);
        connection = &host->platform().baseService().Catalogue().WorkConnection();
    }
    ~BenchHost() {
        host.reset();
        std::filesystem::remove_all(root);
    }
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    void Load(const std::string& module) {
        if (host->loader().Load(module.c_str()) != 1) throw std::runtime_error(module + " does not load");
    }
};

// The entry of a declared procedure as the linker resolves it; stops the run when there is none.
template <class Decl>
typename Decl::Signature* Procedure(host::Host& host) {
    auto* entry = reinterpret_cast<typename Decl::Signature*>(host.linker().Find(Decl::kModule, Decl::kName));
    Expect(entry != nullptr, Decl::kName);
    return entry;
}

}  // namespace velta::bench
