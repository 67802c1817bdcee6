// A host with the product modules' folder, the host tables of resources/schema/ and the obligation
// tables the closer deletes from, and a register to close: organisation 5's days 1 (29 June 2026),
// 2 (30 June) and 3 (1 July). Day d has commitment 100+d with the KEKV lines 10*(100+d)+1 and +2 and
// its analytics, financial obligation 200+d with line 10*(200+d)+1 and its analytics, and payment
// group 300+d with an item and a KEKV share. Payment group 400 names obligation 999, which is
// gone, and group 401 no obligation (0); both have an item and a share.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "maltorn/kernel.h"
#include "mirago/closing_host.h"
#include "obligation_tables.h"
#include "product_tables_fixture.h"
#include "query_rows.h"
#include "values/dates.h"

namespace velta::test {

namespace ob = obligations;

inline uint16_t Day(int day, int month, int year) { return values::MakeDate(day, month, year); }

class GostrelTest : public ProductTablesTest {
protected:
    void SetUp() override {
        host::HostConfig config = TestConfig();
        config.developer = true;  // keeps the help paragraph out of the boxes
        StartWithTables(config, {&ob::g_rubRecTable, &ob::g_rubKekvTable, &ob::g_rubFinTable, &ob::g_rubFkekTable,
                                 &ob::g_rfoGrpTable, &ob::g_rfoGrpITable, &ob::g_rfoGrpIShTable, &ob::g_finAnlTable});
    }

    void SeedRegister() {
        SeedDay(1, "2026-06-29");
        SeedDay(2, "2026-06-30");
        SeedDay(3, "2026-07-01");
        for (int group : {400, 401})
            Database().Execute("INSERT INTO RfoGrp (RfoGrp_Rcd, RfoGrp_FinRcd, RfoGrp_BnkRcd) VALUES (" +
                               std::to_string(group) + ", " + (group == 400 ? "999" : "0") + ", 1);" +
                               GroupItems(group, group == 400 ? 999 : 0));
    }
    void SeedDay(int day, const std::string& date) {
        const std::string d = std::to_string(day);
        const std::string commitment = std::to_string(100 + day);
        const std::string obligation = std::to_string(200 + day);
        const std::string group = std::to_string(300 + day);
        Database().Execute(
            "INSERT INTO RubD2 (RubD_Rcd, RubD_OuRcd, RubD_Year, RubD_Date, RubD_Nmr) VALUES (" + d + ", 5, 2026, '" +
            date + "', 1);" + "INSERT INTO RubRec (RubRec_Rcd, RubRec_DRcd, RubRec_DtRub) VALUES (" + commitment +
            ", " + d + ", '" + date + "');" +
            "INSERT INTO RubKEKV (RubKEK_Rcd, RubKEK_RecRcd, RubKEK_KEKRcd, RubKEK_DRcd) VALUES (" + commitment +
            "1, " + commitment + ", 40, " + d + "), (" + commitment + "2, " + commitment + ", 41, " + d + ");" +
            "INSERT INTO RubFin (RubFin_Rcd, RubFin_RecRcd, RubFin_Dt) VALUES (" + obligation + ", " + commitment +
            ", '" + date + "');" + "INSERT INTO RubFKEK (RubFKEK_Rcd, RubFKEK_FinRcd, RubFKEK_KEKRcd) VALUES (" +
            obligation + "1, " + obligation + ", 40);" +
            "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES (35, " + commitment +
            ", 7, 1.5), (311, " + obligation + ", 7, 1.5);" +
            "INSERT INTO RfoGrp (RfoGrp_Rcd, RfoGrp_FinRcd, RfoGrp_BnkRcd) VALUES (" + group + ", " + obligation +
            ", 1);" + GroupItems(300 + day, 200 + day));
    }

    // What each table keeps: its keys in order, joined by ",".
    std::map<std::string, std::string> Remaining() {
        const std::map<std::string, std::string> keys = {
            {"RubD2", "RubD_Rcd"},    {"RubRec", "RubRec_Rcd"},   {"RubKEKV", "RubKEK_Rcd"},
            {"RubFin", "RubFin_Rcd"}, {"RubFKEK", "RubFKEK_Rcd"}, {"FinAnl", "FinAnl_CdDoc || '/' || FinAnl_DocRcd"},
            {"RfoGrp", "RfoGrp_Rcd"}, {"RfoGrpI", "RfoGrp_Rcd"},  {"RfoGrpISh", "RfoGrp_Rcd"}};
        std::map<std::string, std::string> remaining;
        for (const auto& [table, key] : keys) {
            std::string joined;
            for (const std::string& row : QueryRows(Database(), "SELECT " + key + " FROM " + table + " ORDER BY 1", 1))
                joined += (joined.empty() ? "" : ",") + row;
            remaining[table] = joined;
        }
        return remaining;
    }

    std::vector<std::string> Notes() { return Host().transcript().Texts(host::Transcript::Kind::Note); }
    // The hints shown, as "SET NUMBER".
    std::vector<std::string> Hints() {
        std::vector<std::string> hints;
        for (const std::string& note : Notes())
            if (note.starts_with("hint ")) hints.push_back(note.substr(5));
        return hints;
    }

private:
    static std::string GroupItems(int group, int obligation) {
        return "INSERT INTO RfoGrpI (RfoGrp_Rcd, RfoGrpI_RfoRcd) VALUES (" + std::to_string(group) + ", " +
               std::to_string(obligation) + ");" + "INSERT INTO RfoGrpISh (RfoGrp_Rcd, RfoGrpISh_KEKRcd) VALUES (" +
               std::to_string(group) + ", 40);";
    }
};

}  // namespace velta::test
