// A host with Quilmar loaded from the product modules' folder, or TestQuilmarRoutines from the test
// modules' folder.
#pragma once

#include <string>
#include <vector>

#include "host_fixture.h"
#include "maltorn/kernel.h"
#include "platform/platform.h"
#include "tables/base_service.h"

namespace velta::test {

class QuilmarTest : public HostTest {
protected:
    host::HostConfig Config(const std::string& module = "Quilmar") {
        host::HostConfig config = TestConfig();
        if (module == "Quilmar") config.moduleDir = BinaryDir() / "modules";
        config.developer = true;  // keeps the help paragraph out of the boxes
        return config;
    }
    void Start(const std::string& module = "Quilmar", host::HostConfig config = {}) {
        StartHost(config.moduleDir.empty() ? Config(module) : config);
        ASSERT_EQ(Host().loader().Load(module), 1);
    }
    // `_DornMain` as the host runs a task with the word; no word: (0, null).
    int Main(const char* word) {
        const host::Loader::MainProcedure entry = Host().loader().FindMain("Quilmar");
        EXPECT_NE(entry, nullptr);
        if (entry == nullptr) return 0;
        std::string module = "Quilmar";
        std::string argument = word ? word : "";
        char* argv[] = {module.data(), argument.data(), nullptr};
        host::ModuleCall call(Host());
        return word ? entry(2, argv) : entry(1, argv);
    }
    host::BaseServiceObject& Service() { return Host().platform().baseService(); }
};

}  // namespace velta::test
