// A host with the host tables of resources/schema/ and Dobrant loaded from the product modules'
// folder, or a test module from the test modules' folder.
#pragma once

#include <string>
#include <vector>

#include "host_fixture.h"
#include "peldor/postings.h"
#include "platform/platform.h"
#include "storage/schema_files.h"
#include "system/system_layer.h"
#include "tables/base_service.h"
#include "windows/window_system.h"

namespace velta::test {

class DobrantTest : public HostTest {
protected:
    void Start(const char* module = "Dobrant", uint32_t station = 1) {
        host::HostConfig config = TestConfig();
        config.station = station;
        if (std::string(module) == "Dobrant") config.moduleDir = BinaryDir() / "modules";
        config.developer = true;  // keeps the help paragraph out of the boxes
        StartHost(config);
        storage::CreateSchemaTables(Service().Catalogue().WorkConnection(), Host().config().resourceDir / "schema");
        ASSERT_EQ(Host().loader().Load(module), 1);
    }

    host::BaseServiceObject& Service() { return Host().platform().baseService(); }
    host::UiScript& Script() { return Host().windows().script(); }
    host::Generation& Generation() { return Host().postings().generation(); }
};

}  // namespace velta::test
