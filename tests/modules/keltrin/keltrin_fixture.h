// Keltrin loaded from the product modules' folder on the fixture of the obligation modules, a
// small register to walk, and the one check that a call leaves every table as it found it.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "brasko_fixture.h"
#include "obligation_functions/exports.h"

namespace velta::test {

namespace kel = decl::keltrin;

// What a caller sees of a shared table: its index, its position and the rows its range holds.
struct TableView {
    uint32_t index;
    int hasRecord;
    int64_t bookmark;
    int64_t rows;
    bool operator==(const TableView&) const = default;
};

class KeltrinTest : public BraskoTest {
protected:
    void StartKeltrin() { Start(1, "Keltrin"); }
    void Configure(host::HostConfig& config) override { config.moduleDir = BinaryDir() / "modules"; }

    // Org unit 5: commitments 100 (1 March 2026, KEKV lines 900 and 901), 102 (10 March), 103
    // (20 March) and 104 (1 April); org unit 6: commitment 101 (15 March). Commitment 100 has the
    // obligations 201 (12 March) and 200 (5 March), and 102 has 202; obligation 200 has the lines
    // 700 (KEKV 41) and 701 (KEKV 40), 201 the line 702; a line's number is its id less 690.
    void SeedRegister() {
        SeedCommitment();
        Database().Execute(
            "INSERT INTO RubRec (RubRec_Rcd, RubRec_RcdOU, RubRec_DtRub) VALUES (101, 6, '2026-03-15'),"
            " (102, 5, '2026-03-10'), (103, 5, '2026-03-20'), (104, 5, '2026-04-01')");
        SeedObligation(201, Day(12, 3, 2026), 2, {{702, 40, 10 * kMicro}});
        SeedObligation(200, Day(5, 3, 2026), 1, {{701, 40, 300 * kMicro}, {700, 41, 50 * kMicro}});
        Database().Execute(
            "INSERT INTO RubFin (RubFin_Rcd, RubFin_RecRcd, RubFin_Dt) VALUES (202, 102, '2026-03-10');"
            "UPDATE RubFKEK SET RubFKEK_KEKNpp = RubFKEK_Rcd - 690");
    }

    // Each shared table the procedures read, as a caller has it: an index, a range and a row.
    std::map<std::string, TableView> Views() {
        std::map<std::string, TableView> views;
        for (TableDescr* table : WatchedTables())
            views[table->name] = {Service().CurIndex(table), Service().HasRecord(table), Service().Bookmark(table),
                                  Service().Count(table, 1)};
        return views;
    }
    // Puts every watched table on an index other than the procedures' own, within a range, on a row.
    void PositionCallerTables() {
        Service().SetIndex(&ob::g_rubRecTable, 6);
        ob::g_rubRec.dtRub = Day(10, 3, 2026);
        Service().Range(&ob::g_rubRecTable, 0, 1);
        Service().Top(&ob::g_rubRecTable);
        Service().Next(&ob::g_rubRecTable);
        for (TableDescr* table : WatchedTables()) {
            if (table == &ob::g_rubRecTable) continue;
            Service().SetIndex(table, Service().HasIndex(table, 3) != 0   ? 3
                                      : Service().HasIndex(table, 2) != 0 ? 2
                                                                          : 1);
            Service().Bottom(table);
            Service().Prev(table);
        }
    }
    // Runs the call and checks that every watched table kept its index, range and position.
    template <class Call>
    void ExpectTablesKept(const char* what, Call call) {
        const auto before = Views();
        call();
        EXPECT_EQ(Views(), before) << what;
    }

    // Opens the editors' tables as an editor has them.
    void OpenEditorTables() {
        for (TableDescr* table : {&ob::g_tRubFkekTable, &ob::g_tFinAnlTable, &g_tmKekv()})
            ASSERT_EQ(Service().OpenEx(table, kOpenTemporaryTable | 2), 1) << table->name;
        editorOpen_ = true;
    }
    void TearDown() override {
        if (editorOpen_)
            for (TableDescr* table : {&ob::g_tRubFkekTable, &ob::g_tFinAnlTable, &g_tmKekv()}) Service().Close(table);
        BraskoTest::TearDown();
    }

    static TableDescr& g_tmKekv() { return ob::g_tmKekvTable; }

private:
    std::vector<TableDescr*> WatchedTables() {
        std::vector<TableDescr*> tables = {&ob::g_rubRecTable,  &ob::g_rubKekvTable, &ob::g_rubFinTable,
                                           &ob::g_rubFkekTable, &ob::g_finAnlTable,  &ob::g_bnkDocRTable};
        if (editorOpen_)
            for (TableDescr* table : {&ob::g_tRubFkekTable, &ob::g_tFinAnlTable, &g_tmKekv()}) tables.push_back(table);
        return tables;
    }
    bool editorOpen_ = false;
};

}  // namespace velta::test
