// A host with the product modules' folder, the host tables of resources/schema/ and the register of
// legal commitments the prints read: organisation 5 (account "35412345678"); days 1 (29.06.2026,
// register 1), 2 (30.06.2026, register 1) and 3 (30.06.2026, register 2); commitment 4 of day 1 with
// counterparty 7 (a legal entity), KEKV lines 1 "2210" 125.50 and 2 "2282" 40.00 and two analytic
// cards; commitment 12 of day 2, a recall, with counterparty 8 (a person), lines 1 "2210" 40.00 and
// 2 "2210" 5.00 and two analytic cards; commitment 20 of day 3 without counterparty or lines.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/module_call.h"
#include "maltorn/kernel.h"
#include "obligation_tables.h"
#include "product_tables_fixture.h"
#include "quentar/module_state.h"
#include "values/dates.h"
#include "windows/window_system.h"

namespace velta::test {

namespace ob = obligations;

class PrintsTest : public ProductTablesTest {
protected:
    void SetUp() override {
        StartWithTables(TestConfig(), {&ob::g_rubDTable, &ob::g_rubRecTable, &ob::g_rubKekvTable, &ob::g_finAnlTable,
                                       &ob::g_rubFinTable, &ob::g_rubFkekTable});
        if (HasFatalFailure()) return;
        Seed();
    }
    host::ReportEngine& Engine() { return Host().moduleState().reportEngine(); }
    uint8_t* Cargo() { return Host().moduleState().reportCargo().data(); }

    // The cargo of a job: selector, report name, then bytes at their offsets.
    void SetJob(uint8_t job, const std::string& report) {
        Host().moduleState().reportCargo().fill(0);
        Cargo()[0] = job;
        std::copy(report.begin(), report.end(), Cargo() + 1);
    }
    template <class T>
    void SetCargo(size_t offset, T value) {
        std::memcpy(Cargo() + offset, &value, sizeof value);
    }

    // Runs the module's `_DornMain` as the report service does, loading the module first.
    int RunPrint(const char* module) {
        if (Host().loader().Find(module) == nullptr) {
            EXPECT_EQ(Host().loader().Load(module), 1) << module;
        }
        const auto main = Host().loader().FindMain(module);
        EXPECT_NE(main, nullptr);
        host::ModuleCall call(Host());
        return main(0, nullptr);
    }

    // The band log equals tests/modules/prints/NAME.log, one band a line. With VELTA_WRITE_GOLDENS
    // set the log is written there instead.
    void ExpectGolden(const std::string& name) {
        const std::filesystem::path path = std::filesystem::path(PRINTS_GOLDEN_DIR) / (name + ".log");
        if (std::getenv("VELTA_WRITE_GOLDENS") != nullptr) {
            std::ofstream out(path);
            for (const std::string& line : Engine().BandLog()) out << line << "\n";
            return;
        }
        std::ifstream in(path);
        EXPECT_TRUE(in.good()) << path;
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        EXPECT_EQ(Engine().BandLog(), lines) << name;
    }
    // The value a band line prints for the field, "" when it prints none.
    static std::string Printed(const std::string& band, const std::string& field) {
        const size_t at = band.find(" " + field + "=");
        if (at == std::string::npos) return "";
        const size_t start = at + field.size() + 2;
        const size_t end = band.find(" PRN_", start);
        return band.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }

    host::UiScript& Script() { return Host().windows().script(); }

    // Financial obligations of organisation 5 for the register print: 201 of commitment 4 on 29.06.2026
    // (register 3), counterparty 8 through account 1 at bank "300001", its stored identification code
    // "12345678", publication banned, lines 1 (commitment line 401, KEKV 40, 100.00) and 2 (no commitment
    // line, KEKV 41, 20.00); 202 of commitment 12 on 30.06.2026 (register 4) without counterparty, masked,
    // line 1 (commitment line 1201, 40.00).
    void SeedObligations() {
        Database().Execute(
            "INSERT INTO SOu (Ou_Rcd, Ou_Nm) VALUES (6, 'Сад');"
            "UPDATE SprSpp SET SprSP_CdSpr = 2;"
            "INSERT INTO Bank (Bank_Rcd, Bank_Nm, Bank_Bik) VALUES (3, 'Ощадбанк', '300001');"
            "INSERT INTO ptnschk (ptn_rcd, PtnSch_Rcd, PtnSch_Nsc, PtnSch_Bnk) VALUES (8, 1, '26001000111', 3);"
            "INSERT INTO RubFin (RubFin_Rcd, RubFin_RecRcd, RubFin_Dt, RubFin_PtnRcd, RubFin_ShtRcd, RubFin_NmrR, "
            "RubFin_RegNum, RubFin_PtnEg, RubFin_ZprPbk, RubFin_MskPrsD, RubFin_Date) VALUES "
            "(201, 4, '2026-06-29', 8, 1, 3, 'Ф-201', '12345678', 1, 0, '2026-07-10'),"
            "(202, 12, '2026-06-30', 0, 0, 4, 'Ф-202', '', 0, 1, '2026-07-11');"
            "INSERT INTO RubFKEK (RubFKEK_Rcd, RubFKEK_FinRcd, RubFKEK_KEKRcd, RubFKEK_KEKNpp, RubFKEK_Sm, "
            "RubFKEK_RKRcd) VALUES (2011, 201, 40, 1, 100, 401), (2012, 201, 41, 2, 20, 0), "
            "(2021, 202, 40, 1, 40, 1201);");
    }

    void AddKekvLine(int record, int commitment, int day, int number, int kekv, const std::string& sum) {
        Database().Execute(
            "INSERT INTO RubKEKV (RubKEK_Rcd, RubKEK_RecRcd, RubKEK_DRcd, RubKEK_KEKNpp, RubKEK_KEKRcd, "
            "RubKEK_KEKSm, RubKEK_OwP, RubKEK_RegNum, RubKEK_RegDat) VALUES (" +
            std::to_string(record) + ", " + std::to_string(commitment) + ", " + std::to_string(day) + ", " +
            std::to_string(number) + ", " + std::to_string(kekv) + ", " + sum + ", 0, 'Р-" + std::to_string(record) +
            "', '2026-06-15');");
    }

private:
    void Seed() {
        Database().Execute(
            "INSERT INTO SOu (Ou_Rcd, Ou_Nm) VALUES (5, 'Школа 1');"
            "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'Uno60_BSch', '35412345678');"
            "INSERT INTO SprSpp (SprSp_Rcd, SprSp_Cd, SprSp_Nm) VALUES (40, '2210', 'Предмети'), (41, '2282', "
            "'Заходи'), (42, '2240', 'Послуги');"
            "INSERT INTO PtnRk (Ptn_Rcd, Ptn_Type, Ptn_Cd, Ptn_RepNm, Ptn_CdOKPO, Ptn_Inn, Ptn_NmFull) VALUES "
            "(7, 1, 'П7', 'ТОВ Світло', '12345678', '', 'Товариство Світло'),"
            "(8, 0, 'П8', 'Петренко', '', '2223334445', 'Петренко Іван');"
            "INSERT INTO RubD2 (RubD_Rcd, RubD_OuRcd, RubD_Year, RubD_Date, RubD_Nmr) VALUES "
            "(1, 5, 2026, '2026-06-29', 1), (2, 5, 2026, '2026-06-30', 1), (3, 5, 2026, '2026-06-30', 2);"
            "INSERT INTO RubRec (RubRec_Rcd, RubRec_DRcd, RubRec_DcTpNum, RubRec_DcCd, RubRec_KAgNm, RubRec_KAgRcd, "
            "RubRec_DcDate, RubRec_DcSm, RubRec_Vc, RubRec_DtD, RubRec_DtDBg, RubRec_Predm, RubRec_Other, "
            "RubRec_PrZkp) VALUES "
            "(4, 1, 1, 'Д-4', 'Світло', 7, '2026-06-01', 165.5, 0, '2026-12-31', '2026-06-01', 'Папір', 'Доставка', 1),"
            "(12, 2, 1, 'Д-12', 'Петренко', 8, '2026-06-02', 40, 1, '2026-12-31', '2026-06-02', 'Ремонт', '', 0),"
            "(20, 3, 1, 'Д-20', '', 0, '2026-06-03', 10, 0, '2026-12-31', '2026-06-03', '', '', 0);"
            "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES (35, 4, 7001, 100), "
            "(35, 4, 7002, 65.5), (311, 4, 7003, 1), (35, 12, 7004, 30), (35, 12, 7005, 10);");
        AddKekvLine(401, 4, 1, 1, 40, "125.5");
        AddKekvLine(402, 4, 1, 2, 41, "40");
        AddKekvLine(1201, 12, 2, 1, 40, "40");
        AddKekvLine(1202, 12, 2, 2, 40, "5");
    }
};

}  // namespace velta::test
