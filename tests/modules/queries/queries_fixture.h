// The host with TestQueries loaded over a work table Items of three rows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_fixture.h"
#include "platform/platform.h"
#include "queries_exports.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"

namespace velta::test {

namespace test_queries = decl::test_queries;

// Gives a test a started host, a seeded Items table and short wrappers over the exports of
// TestQueries. Start comes first, because the other helpers need the host and the loaded module. A
// statement then goes through prepare, execute, Rows and close, and q_Fill_ readies the query for
// the next one; ExecAndRead does the whole round.
constexpr const char* kSelect =
    "SELECT /*NOLOCK*/ Id AS Item_Id, Name AS item_name, :SQL_STATION AS ITEM_STATION FROM Items "
    "WHERE Id >= :Item_Min ORDER BY Id";

class QueriesTest : public HostTest {
protected:
    void Start(host::HostConfig config = TestConfig()) {
        config.developer = true;
        config.station = 42;
        config.firm = 7;
        StartHost(config);
        ASSERT_EQ(Host().loader().Load("TestQueries"), 1);
        Sql("CREATE TABLE Items (bookmark INTEGER PRIMARY KEY, Id INTEGER, Name TEXT COLLATE VNOCASE, "
            "Dt TEXT DEFAULT '1876-12-31')");
        // The two trailing blanks of row 2 are kept on reading, so expected rows show three spaces
        // before the station.
        Sql("INSERT INTO Items (Id, Name) VALUES (1, 'Перший'), (2, 'Другий  '), (3, 'third')");
        Call<test_queries::q_Fill_>();
    }
    void Sql(const std::string& text) { Host().platform().baseService().Catalogue().WorkConnection().Execute(text); }

    std::string Rows() {
        char out[1024];
        Call<test_queries::q_Rows_>(out, static_cast<int>(sizeof out));
        return out;
    }
    // The checks are EXPECT, since ASSERT cannot return from a function with a result; a failed
    // prepare still reaches the close and refill.
    std::string ExecAndRead(const char* text, int32_t min = 0) {
        *Call<test_queries::q_Min_>() = min;
        EXPECT_EQ(Call<test_queries::q_Prepare_>("QItems", text), 1);
        EXPECT_EQ(Call<test_queries::q_Execute_>(), 1);
        const std::string rows = Rows();
        Call<test_queries::q_Close_>();
        Call<test_queries::q_Fill_>();
        return rows;
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : Boxes()) texts.push_back(box.text.substr(0, box.text.find("\n\nOwner: ")));
        return texts;
    }
};

}  // namespace velta::test
