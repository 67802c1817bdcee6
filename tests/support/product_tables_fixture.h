// A host with the product modules' folder, the host tables of resources/schema/ and the module's own
// tables a test names, open for the test and closed after it.
#pragma once

#include <vector>

#include "host_fixture.h"
#include "platform/platform.h"
#include "storage/schema_files.h"
#include "tables/base_service.h"

namespace velta::test {

class ProductTablesTest : public HostTest {
protected:
    // Starts the host on the product modules and opens `tables`; a table that does not open fails
    // the test (check HasFatalFailure() after).
    void StartWithTables(host::HostConfig config, const std::vector<TableDescr*>& tables) {
        config.moduleDir = BinaryDir() / "modules";
        StartHost(config);
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        for (TableDescr* table : tables) {
            ASSERT_EQ(Service().Open(table, 2), 1) << table->name;
            opened_.push_back(table);
        }
    }
    void TearDown() override {
        for (TableDescr* table : opened_) Service().Close(table);
        HostTest::TearDown();
    }

    host::BaseServiceObject& Service() { return Host().platform().baseService(); }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }

private:
    std::vector<TableDescr*> opened_;
};

}  // namespace velta::test
