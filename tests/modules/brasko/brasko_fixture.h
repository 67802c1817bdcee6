// A host with Brasko loaded from the product module folder, its neighbours faked, the host tables
// of resources/schema/ created, and helpers that seed legal commitments, obligations, settings and
// the estimates that Molvex sums.
#pragma once

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "core/call_args.h"
#include "core/linker.h"
#include "core/loader.h"
#include "core/procedure_table.h"
#include "financial_obligations/exports.h"
#include "host_fixture.h"
#include "kavune/window_library.h"
#include "obligation_tables.h"
#include "peldor/postings.h"
#include "platform/platform.h"
#include "query_rows.h"
#include "standins/neighbours.h"
#include "storage/schema_files.h"
#include "system/system_layer.h"
#include "tables/base_service.h"
#include "tables/parameter_block.h"
#include "values/dates.h"
#include "velta/abi/procs/molvex.h"
#include "windows/window_system.h"

namespace velta::test {

namespace brasko = decl::brasko;
namespace ob = obligations;

inline uint16_t Day(int day, int month, int year) { return values::MakeDate(day, month, year); }
constexpr int64_t kMicro = 1000000;  // one unit of a 6-decimal sum

struct StoredSetting {
    const char* name;
    uint32_t type;
    int64_t value;
};

struct KekvLineSeed {
    int32_t rcd;
    int32_t kekRcd;
    int64_t sum;  // 6 decimals
};

// Molvex's estimate sum as the editors call it, written to the call log with the values its
// arguments point to before the call goes on to Molvex.
inline decl::molvex::KshSumYearOnParams_::Signature* g_molvexSum = nullptr;
inline MeroFD* RecordedEstimateSum(uint16_t* date, const char* kpkv, const char* kekv, int32_t* receiver, uint8_t* fund,
                                   uint8_t* variant, uint8_t* found, uint8_t* byGroup, const char* revenue) {
    host::RecordCall(
        "Molvex", "KshSumYearOnParams_",
        host::CallArgs(values::FormatDate(*date).c_str(), kpkv, kekv, *receiver, *fund, *variant, revenue));
    return g_molvexSum(date, kpkv, kekv, receiver, fund, variant, found, byGroup, revenue);
}

class BraskoTest : public HostTest {
protected:
    // Brasko from the product modules' folder, or a test module from the test modules' folder.
    void Start(uint8_t language = 1, const char* module = "Brasko") {
        host::HostConfig config = TestConfig();
        if (std::string(module) == "Brasko") config.moduleDir = BinaryDir() / "modules";
        config.developer = true;  // keeps the help paragraph out of the boxes
        config.language = language;
        Configure(config);
        StartHost(config);
        standins::RegisterNeighbours(Host());
        // The host's tables exist before the module opens those it shares with them (BnkDocR, RubD2), so
        // that it opens the firm's table that the host modules and statements use.
        CreateHostTables();
        ASSERT_EQ(Host().loader().Load(module), 1);
        // The product modules' forms call Keltrin's combos by name.
        if (config.moduleDir == BinaryDir() / "modules" && std::string(module) != "Keltrin") {
            ASSERT_EQ(Host().loader().Load("Keltrin"), 1);
        }
        for (TableDescr* table : SeededTables()) ASSERT_EQ(Service().Open(table, 2), 1) << table->name;
    }
    void TearDown() override {
        if (started_)
            for (TableDescr* table : SeededTables()) Service().Close(table);
        started_ = false;
        HostTest::TearDown();
    }

    // What a test changes in the host's configuration before the host starts.
    virtual void Configure(host::HostConfig&) {}

    // Loads the module while the host's window system cannot be bound, inside a death test: its
    // start-up shows kWindowSystemFailure and ends the process with code 1.
    void LoadWithoutWindowSystem(const char* module) {
        host::HostConfig config = TestConfig();
        Configure(config);
        StartHost(config);
        Host().system().RemoveHostExport(kHostExecutable, "s_InitWindow");
        Host().loader().Load(module);
    }
    static constexpr const char* kWindowSystemFailure =
        "\\[box\\] Ошибка\n  \\| Ошибка инициализации оконной подсистемы\n";

    host::BaseServiceObject& Service() { return Host().platform().baseService(); }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    host::UiScript& Script() { return Host().windows().script(); }

    // Organisation 5 with register day 70 of 1 March 2026 and legal commitment 100; KEKV 2210
    // (record 40) and 2240 (record 41) in the article dictionary; commitment lines 900 and 901.
    void SeedCommitment() {
        Database().Execute(
            "INSERT INTO SOu (Ou_Rcd, Ou_CdSte) VALUES (5, 0), (6, 0);"
            "INSERT INTO RubD2 (RubD_Rcd, RubD_Date, RubD_Year, RubD_OuRcd) VALUES (70, '2026-03-01', 2026, 5);"
            "INSERT INTO SprSpp (SprSp_Rcd, SprSp_Cd, SprSp_Nm) VALUES (40, ' 2210', 'Предметы'), "
            "(41, '2240', 'Услуги');");
        ob::g_rubRec = {};
        ob::g_rubRec.rcd = 100;
        ob::g_rubRec.dRcd = 70;
        ob::g_rubRec.rcdOu = 5;
        ob::g_rubRec.dtRub = Day(1, 3, 2026);
        ASSERT_EQ(Service().Insert(&ob::g_rubRecTable), 1);
        for (auto [rcd, kekv, sum] : {std::tuple{900, 40, 5000}, std::tuple{901, 41, 800}}) {
            ob::g_rubKekv = {};
            ob::g_rubKekv.rcd = rcd;
            ob::g_rubKekv.recRcd = 100;
            ob::g_rubKekv.kekRcd = kekv;
            ob::g_rubKekv.kekSm = sum * kMicro;
            ob::g_rubKekv.rcdOu = 5;
            ob::g_rubKekv.kekNpp = static_cast<int16_t>(rcd - 899);
            ASSERT_EQ(Service().Insert(&ob::g_rubKekvTable), 1);
        }
    }

    // An obligation of commitment 100 with its stored KEKV lines.
    void SeedObligation(int32_t rcd, uint16_t date, int32_t number, const std::vector<KekvLineSeed>& lines,
                        int16_t organisation = 5) {
        ob::g_rubFin = {};
        ob::g_rubFin.rcd = rcd;
        ob::g_rubFin.recRcd = 100;
        ob::g_rubFin.dt = date;
        ob::g_rubFin.nmrR = number;
        ob::g_rubFin.cdDoc = ob::kObligationDocCode;
        std::snprintf(ob::g_rubFin.regNum, sizeof ob::g_rubFin.regNum, "Р-%d", rcd);
        ASSERT_EQ(Service().Insert(&ob::g_rubFinTable), 1);
        for (const KekvLineSeed& seed : lines) {
            ob::g_kekvLine = {};
            ob::g_kekvLine.rcd = seed.rcd;
            ob::g_kekvLine.finRcd = rcd;
            ob::g_kekvLine.recRcd = 100;
            ob::g_kekvLine.kekRcd = seed.kekRcd;
            ob::g_kekvLine.sm = seed.sum;
            ob::g_kekvLine.rcdOu = organisation;
            ob::g_kekvLine.year = 2026;
            ASSERT_EQ(Service().Insert(&ob::g_rubFkekTable), 1);
        }
    }

    // Estimate control on, the organisation's estimate account 3 (fund 1), and its plan of KEKV 2210
    // for January 2026.
    void SeedEstimatePlan(const char* januarySum) {
        SaveSettings({{"sRubNstRdCont", 0x11, 1}, {"sRubCtrlSumSmt", 0x11, 1}});
        Database().Execute(
            "INSERT INTO vwCrtSch (CrtSch_Rcd, CrtFrm_Rcd, CrtSch_CdKPKR, CrtSch_CdRecv, CrtSch_CdFND, CrtSch_ifnRCD)"
            " VALUES (3, 0, '0611010', '12345', '1', 0);"
            "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'X60_BSCd', '3');");
        LoadEstimates();
        SeedEstimateHeader(1, 0);
        SeedEstimateRow(1, 40, 1, januarySum);
    }

    // Molvex, which answers the estimate sums (each call written to the call log), with KPKV 0611010
    // of the state budget, the organisation of net code 12345, and KEKV 2210 and 2240 as the
    // classification's records 40 and 41.
    void LoadEstimates() {
        ASSERT_EQ(Host().loader().Load("Molvex"), 1);
        g_molvexSum = reinterpret_cast<decl::molvex::KshSumYearOnParams_::Signature*>(
            Host().linker().Find("Molvex", decl::molvex::KshSumYearOnParams_::kName));
        Host().linker().HostModule("Molvex").Override<decl::molvex::KshSumYearOnParams_>(RecordedEstimateSum);
        Database().Execute(
            "INSERT INTO SysKbk (SysKbk_Rcd, SysKbk_Cd, SysKbk_BCd) VALUES (5, '0611010', 1);"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KPOL) VALUES (7, 12345);"
            "INSERT INTO payek (PayEK_Rcd, PayEK_RcdSCRK, payek_cd) VALUES (40, 0, '2210'), (41, 0, '2240')");
    }
    // The 2026 main plan of KPKV 0611010 for the fund (0 general, 1 special); kept by short KEKV
    // when `byShortKekv` is 1, with the detail flag that the setting "sUnoOp_DatSmP" 2 asks for.
    void SeedEstimateHeader(int header, int fund, int byShortKekv = 0) {
        Database().Execute(
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_Fond, Tervane_Bjt, Tervane_GlPlan, Tervane_View,"
            " Tervane_Detail, Tervane_SKEKV) VALUES (" +
            std::to_string(header) + ", 2026, " + std::to_string(fund) + ", 1, 1, 0, " + std::to_string(byShortKekv) +
            ", " + std::to_string(byShortKekv) + ")");
    }
    // The month's sum of the header's row of the KEKV's record and the KDB code (empty: none) for the
    // organisation; the row's year sum and total add it up.
    void SeedEstimateRow(int header, int kekv, int month, const std::string& sum, const std::string& kdb = "") {
        std::string kdbRecord = "0";
        if (!kdb.empty()) {
            Database().Execute(
                "INSERT INTO KshKDB (KshKDB_Rcd, KshKDB_Num) SELECT coalesce(max(KshKDB_Rcd), 0) + 1, '" + kdb +
                "' FROM KshKDB");
            kdbRecord = "(SELECT max(KshKDB_Rcd) FROM KshKDB)";
        }
        const std::string monthSum = "KshDet_Sum" + std::to_string(month);
        Database().Execute(
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd, "
            "KshDet_KDBRcd, " +
            monthSum + ", KshDet_SumY, KshDet_SumI) SELECT coalesce(max(KshDet_Rcd), 0) + 1, " +
            std::to_string(header) + ", " + std::to_string(kekv) + ", 5, 7, " + kdbRecord + ", " + sum + ", " + sum +
            ", " + sum +
            " FROM KshDet WHERE true ON CONFLICT (KshDet_KRK, KshDet_KshRcd, KshDet_KEKVRcd, KshDet_KPKVRcd,"
            " KshDet_OrgRcd, KshDet_KDBRcd) DO UPDATE SET " +
            monthSum + " = excluded." + monthSum +
            ", KshDet_SumY = KshDet_SumY + excluded.KshDet_SumY, KshDet_SumI = KshDet_SumI + excluded.KshDet_SumI");
    }

    // The form's script for a new obligation: its date (empty: the one it opens with) and
    // registration, one KEKV line of the commitment's line 900 with the sum, then OK.
    void ScriptObligation(const std::string& date, const std::string& sum = "250.50") {
        if (!date.empty()) Script().Type("date", date);
        Script().Type("registration", "ДР-1").Press(kEventInsertRequest);
        Script().Type("line", "2210").Type("sum", sum).Press(kEventOk);
        Script().Press(kEventOk);
    }

    // The settings row of obligation documents with these values in its block.
    void SaveSettings(const std::vector<StoredSetting>& settings, int16_t docCode = 35) {
        std::vector<int64_t> values;
        std::vector<MeroFD> fields(settings.size());
        std::vector<MeroFD*> list;
        values.reserve(settings.size());
        for (size_t i = 0; i < settings.size(); ++i) {
            values.push_back(settings[i].value);
            fields[i].name = settings[i].name;
            fields[i].type = settings[i].type;
            fields[i].storage = &values[i];  // little-endian: the low bytes hold the value
            list.push_back(&fields[i]);
        }
        list.push_back(nullptr);
        ob::g_prdDocUsr = {};
        ob::g_prdDocUsr.cdDoc = docCode;
        ASSERT_TRUE(host::SaveParameterBlock(ob::g_prdDocUsrBlockField, list.data()));
        ASSERT_EQ(Service().Insert(&ob::g_prdDocUsrTable), 1);
    }

    // The rows of a query, their columns joined by "|"; amounts with 2 decimals.
    std::vector<std::string> Rows(const std::string& sql, int columns) { return QueryRows(Database(), sql, columns); }

    // The last posting parameters saved, field by field in the record's order: document code,
    // record, registration number, date, national currency, sum field and sum, operation, the two
    // analytics (kind:value), user; "none" when none were saved.
    std::string SavedPostingParams() {
        const auto& saved = Host().postings().savedParams();
        if (!saved.has_value()) return "none";
        const PostingParams r = saved->record;  // a copy: the record is packed
        return std::to_string(r.docCode) + "|" + std::to_string(r.record) + "|" + saved->regNum + "|" +
               std::to_string(r.date) + "|" + std::to_string(r.nationalCurrency) + "|" + saved->sumField + "=" +
               std::to_string(saved->sum) + "|" + std::to_string(r.operation) + "|" + std::to_string(r.firstKind) +
               ":" + std::to_string(r.firstValue) + "|" + std::to_string(r.secondKind) + ":" +
               std::to_string(r.secondValue) + "|" + std::to_string(r.user);
    }

    // The posting module's calls of the run but the state queries, without the module's name.
    std::vector<std::string> PeldorCalls() const {
        std::vector<std::string> calls;
        for (const std::string& call : Calls())
            if (call.rfind("PELDOR.", 0) == 0 && call.find("GetDocStt") == std::string::npos)
                calls.push_back(call.substr(7));
        return calls;
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : Boxes()) texts.push_back(box.title + " | " + box.text);
        return texts;
    }

    std::vector<std::string> Audit() {
        std::vector<std::string> records;
        for (const auto& record : Host().windowLibrary().protocol())
            records.push_back(std::to_string(record.action) + " " + std::to_string(record.docType) + " " +
                              std::to_string(record.record) + " " + record.text);
        return records;
    }

private:
    // The obligation tables the test writes through its own descriptors.
    static std::vector<TableDescr*> SeededTables() {
        return {&ob::g_rubRecTable,    &ob::g_rubKekvTable, &ob::g_rubFinTable, &ob::g_rubFkekTable,
                &ob::g_prdDocUsrTable, &ob::g_bnkDocRTable, &ob::g_rfoGrpTable, &ob::g_finAnlTable};
    }
    void CreateHostTables() {
        started_ = true;
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
    }
    bool started_ = false;
};

}  // namespace velta::test
