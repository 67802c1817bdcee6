// A host with Tervane from the product modules' folder, or its routines' test module, the host
// tables of resources/schema/ created, and helpers that read rows back.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "platform/platform.h"
#include "query_rows.h"
#include "routines_exports.h"
#include "storage/schema_files.h"
#include "tables/base_service.h"

namespace velta::test {

namespace routines = decl::test_tervane_routines;

class TervaneTest : public HostTest {
protected:
    // Tervane itself, or the routines' test module on the configuration's user, site and station.
    void Start(const char* module = "TestTervaneRoutines") {
        StartHost(Config(module));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        ASSERT_EQ(Host().loader().Load(module), 1);
        if (std::string(module) != "Tervane") state_ = Call<routines::f_State_>();
    }
    virtual void Configure(host::HostConfig&) {}
    host::HostConfig Config(const std::string& module) {
        host::HostConfig config = TestConfig();
        if (module == "Tervane") config.moduleDir = BinaryDir() / "modules";
        config.developer = true;
        Configure(config);
        return config;
    }

    host::BaseServiceObject& Service() { return Host().platform().baseService(); }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    TervaneState& State() { return *state_; }

    // A firm setting (CrtParm) replaced by the value.
    void SetFirmSetting(const std::string& id, int value) {
        Database().Execute("DELETE FROM CrtParm WHERE CrtParm_Id = '" + id +
                           "'; INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('" + id + "', '" +
                           std::to_string(value) + "')");
    }
    // The rows of a query, their columns joined by "|"; amounts with 2 decimals.
    std::vector<std::string> Rows(const std::string& sql, int columns) { return QueryRows(Database(), sql, columns); }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : Boxes()) texts.push_back(box.title + " | " + box.text);
        return texts;
    }
    // The boxes shown after the first `shown` ones.
    std::vector<std::string> BoxTextsSince(size_t shown) const {
        const std::vector<std::string> texts = BoxTexts();
        return {texts.begin() + static_cast<std::ptrdiff_t>(std::min(shown, texts.size())), texts.end()};
    }

private:
    TervaneState* state_ = nullptr;
};

}  // namespace velta::test
