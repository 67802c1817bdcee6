// A host with TestTables loaded and its RubFin table seeded: record numbers were inserted in the
// order 3, 4, 1, 6, 2, 5, so bookmarks differ from them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "tables_exports.h"

namespace velta::test {

namespace test_tables = decl::test_tables;

struct Seed {
    int32_t rcd;
    int32_t recRcd;
    uint16_t date;
    const char* number;
};
inline constexpr Seed kSeeds[] = {{3, 10, 1003, "C-3"}, {4, 10, 1005, "a-1"}, {1, 10, 1005, "A-1"},
                                  {6, 20, 1004, "D-4"}, {2, 20, 1003, "b-2"}, {5, 30, 1001, "B-2 "}};

class TablesTest : public HostTest {
protected:
    void Start(bool developer = true, host::HostConfig config = TestConfig()) {
        config.developer = developer;  // also keeps the help paragraph out of the boxes
        StartHost(config);
        ASSERT_EQ(Host().loader().Load("TestTables"), 1) << Host().transcript().Render();
        rubFin_ = Call<test_tables::f_Table_>("RubFin");
        record_ = Call<test_tables::f_RubFin_>();
    }

    void Seed() {
        for (const auto& seed : kSeeds) {
            SetRecord(seed.rcd, seed.recRcd, seed.date, seed.number);
            ASSERT_EQ(Call<test_tables::XInsertRecord>(rubFin_), 1);
        }
    }

    void SetRecord(int32_t rcd, int32_t recRcd = 0, uint16_t date = 0, const char* number = "") {
        *record_ = test_tables::RubFinRecord{};
        record_->rcd = rcd;
        record_->recRcd = recRcd;
        record_->date = date;
        std::snprintf(record_->number, sizeof record_->number, "%s", number);
    }

    TableDescr* rubFin_ = nullptr;
    test_tables::RubFinRecord* record_ = nullptr;
};

}  // namespace velta::test
