// A host with Brasko loaded from the product module folder.
#pragma once

#include "exports.h"
#include "host_fixture.h"

namespace velta::test {

namespace brasko = decl::brasko;

class BraskoTest : public HostTest {
protected:
    void Start() {
        host::HostConfig config = TestConfig();
        config.moduleDir = BinaryDir() / "modules";
        config.developer = true;  // the exit checks report open tables too
        StartHost(config);
        ASSERT_EQ(Host().loader().Load("Brasko"), 1);
    }
};

}  // namespace velta::test
