// A host with Molvex from the product modules' folder, the host tables of resources/schema/ created,
// and helpers that seed and read rows.
#pragma once

#include <string>
#include <vector>

#include "host_fixture.h"
#include "platform/platform.h"
#include "query_rows.h"
#include "storage/schema_files.h"
#include "tables/base_service.h"
#include "windows/window_system.h"

namespace velta::test {

class MolvexTest : public HostTest {
protected:
    // `loadedBefore` are loaded ahead of Molvex, so their dictionaries are linked first.
    void Start(bool developer = true, const std::vector<std::string>& loadedBefore = {}) {
        host::HostConfig config = TestConfig();
        config.moduleDir = BinaryDir() / "modules";
        config.developer = developer;
        StartHost(config);
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        for (const std::string& module : loadedBefore) ASSERT_EQ(Host().loader().Load(module), 1) << module;
        ASSERT_EQ(Host().loader().Load("Molvex"), 1);
    }

    // Molvex's routines in their test module, without Molvex.
    void StartRoutines() {
        StartHost();
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        ASSERT_EQ(Host().loader().Load("TestMolvexRoutines"), 1);
    }

    host::BaseServiceObject& Service() { return Host().platform().baseService(); }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    void Execute(const std::string& sql) { Database().Execute(sql); }
    host::UiScript& Script() { return Host().windows().script(); }
    std::vector<std::string> Rows(const std::string& sql, int columns) { return QueryRows(Database(), sql, columns); }
    std::vector<std::string> NotesStartingWith(const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.starts_with(prefix)) found.push_back(note);
        return found;
    }
};

// Molvex's routines alone, in their test module.
class RoutinesTest : public MolvexTest {
protected:
    void SetUp() override { StartRoutines(); }
};

}  // namespace velta::test
