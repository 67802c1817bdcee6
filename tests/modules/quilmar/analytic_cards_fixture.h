// The analytic-card engine's tests: card 5 (three levels, item 303 marked deleted), card 6 (no
// levels) and card 7 (one level, though its items reach level 2), driven through TestQuilmarRoutines.
#pragma once

#include <string>
#include <vector>

#include "analytic_cards_exports.h"
#include "quilmar_fixture.h"
#include "storage/catalogue.h"
#include "storage/schema_files.h"
#include "storage/storage_error.h"

namespace velta::test {

namespace cards = decl::test_quilmar_analytic_cards;

// Size in bytes of the text buffers these helpers hand to the routines, which cut a longer text to
// 1023 bytes and a terminating zero.
inline constexpr int32_t kWidth = 1024;

// Card 5: three levels; item 303 is marked deleted. Card 6: no levels. Card 7: one level, though
// its items reach level 2.
class AnalyticCardsTest : public QuilmarTest {
protected:
    // The rows go in before the cache is reset and slot 0 gets its engine. That engine is made for
    // card 0, which Seed does not insert, so a test has to pick card 5, 6 or 7 itself.
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        Seed();
        ASSERT_EQ(Call<cards::f_AnlResetCache_>(uint16_t{0}), 1);
        ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{0}), 1);
    }
    // The two added columns must exist before the INSERT statements, which name them, and the
    // schema tables must exist before the columns can be added. Card 5's receivers go in as 2, 1,
    // 3, and item 201 has blanks around its code and name, so ordering and trimming show in the
    // results.
    void Seed() {
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        AddColumn("XANL", "XAnl_Del INTEGER DEFAULT 0");
        AddColumn("AnlCrdRcv", "AnlCrdR_Nm TEXT COLLATE VNOCASE");
        Database().Execute(
            "CREATE TABLE IF NOT EXISTS AnlCard (bookmark INTEGER PRIMARY KEY, AnlCrd_Rcd INTEGER, "
            "AnlCrd_Nm TEXT COLLATE VNOCASE, AnlCrd_NmS TEXT COLLATE VNOCASE, AnlCrd_NumLvl INTEGER);"
            "INSERT INTO AnlCard (AnlCrd_Rcd, AnlCrd_Nm, AnlCrd_NumLvl) VALUES (5, 'Картка', 3), (6, 'Порожня', 2),"
            " (7, 'Мала', 1);"
            "INSERT INTO AnlCrdRcv (AnlCrdR_Crd, AnlCrdR_Nmr, AnlCrdR_Type, AnlCrdR_Nm) VALUES (5, 2, 20, 'Стаття'),"
            " (5, 1, 10, 'Фонд'), (5, 3, 30, 'Договір'), (7, 1, 10, 'Фонд'), (7, 2, 20, 'Стаття');"
            "INSERT INTO XANL (XAnl_Rcd, XAnl_CdCrd, XAnl_Lvl, XAnl_Own, XAnl_Cd, XAnl_RcdR, XAnl_Nm, XAnl_Del) VALUES"
            " (101, 5, 1, 0, 'A', 1, 'Фонд А', 0), (102, 5, 1, 0, 'B', 2, 'Фонд Б', 0),"
            " (201, 5, 2, 101, '  a1 ', 11, ' Стаття 1\t', 0), (202, 5, 2, 102, 'b1', 12, 'Стаття 2', 0),"
            " (301, 5, 3, 201, 'x', 21, 'Договір x', 0), (302, 5, 3, 202, 'y', 22, 'Договір y', 0),"
            " (303, 5, 3, 201, 'z', 23, 'Договір z', 1),"
            " (701, 7, 1, 0, 'M', 31, 'Мала 1', 0), (702, 7, 2, 701, 'N', 32, 'Мала 2', 0);");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    // The host's tables may have the column already.
    void AddColumn(const std::string& table, const std::string& column) {
        // Any storage error is swallowed here, not just a duplicate column. A column that could
        // not be added for another reason shows up only when Seed's INSERT names it.
        try {
            Database().Execute("ALTER TABLE " + table + " ADD COLUMN " + column);
        } catch (const storage::StorageError&) {
        }
    }
    // The view starts zeroed, and EXPECT_EQ does not stop the test, so after a failed call the
    // caller gets zeros.
    cards::EngineView View(int32_t slot = 0) {
        cards::EngineView view{};
        EXPECT_EQ(Call<cards::f_AnlView_>(slot, &view), 1);
        return view;
    }
    // An empty `ids` with `withSet` true passes count 0, an empty set; `withSet` false passes -1,
    // no set at all. An engine exception fails the test through its text and still returns -1.
    int32_t LoadLevel(const std::vector<uint64_t>& ids, bool withSet = true) {
        char error[kWidth] = {};
        const int32_t answer =
            Call<cards::f_AnlLoadLevel_>(0, ids.data(), withSet ? static_cast<int32_t>(ids.size()) : -1, error, kWidth);
        EXPECT_STREQ(error, "");
        return answer;
    }
    // The routine answers the full count even when it exceeds the capacity, so a seeded level must
    // stay within 32 items for the result to hold real numbers.
    std::vector<uint64_t> Items(uint16_t card, uint8_t level) {
        std::vector<uint64_t> items(32);
        const int32_t count = Call<cards::f_AnlLevelItems_>(card, level, items.data(), 32);
        items.resize(static_cast<size_t>(count));
        return items;
    }
    // Gives "code/name" as the cache holds them, so one comparison covers both texts, or "(none)"
    // when the item has no row.
    std::string CachedName(int64_t rcd) {
        char code[kWidth] = {};
        char name[kWidth] = {};
        if (Call<cards::f_AnlCacheRow_>(rcd, code, name, kWidth) == 0) return "(none)";
        return std::string(code) + "/" + name;
    }
};

}  // namespace velta::test
