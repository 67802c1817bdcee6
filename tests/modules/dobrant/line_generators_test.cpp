// Flows posted line by line: an advance report's lines with its cash orders allocated to them, a
// statement's lines and a payroll list's rows, each line one generation under the operation.
#include <algorithm>
#include <string>
#include <vector>

#include "answers/answered_values.h"
#include "dobrant_fixture.h"
#include "norgai/flow_documents.h"
#include "peldor/postings.h"
#include "query_rows.h"
#include "routines_exports.h"

namespace velta::test {
namespace {

namespace test_dobrant_routines = decl::test_dobrant_routines;
namespace dob = dobrant;

constexpr int32_t kOperation = 77;

class LineGeneratorsTest : public DobrantTest {
protected:
    void SetUp() override { Start("TestDobrantRoutines"); }

    void Execute(const std::string& sql) { Service().Catalogue().WorkConnection().Execute(sql); }

    // Each generation of the kind as its sum and the template's fields.
    std::vector<std::string> Generated(int16_t kind) {
        std::vector<std::string> lines;
        for (const auto& set : Generation().Sets(static_cast<uint16_t>(kind))) {
            std::string line = set.sum;
            for (const std::string& field : set.fields) line += " " + field;
            lines.push_back(line);
        }
        return lines;
    }
    std::vector<std::string> Peldor() const {
        std::vector<std::string> calls;
        for (const std::string& call : Calls())
            if (call.starts_with("PELDOR.f_Entry_")) calls.push_back(call.substr(7));
        return calls;
    }
};

// Orders of 70.00 (its flow 61 linked with operation 62) and 50.00 (no flow) meet lines of 35.00,
// 60.00, 45.00 and 5.00, which NORGAI loads with the report (not report 901's line): the first line
// takes 35.00 of the first order, the second the rest of it and 25.00 of the second, the third the
// second's last 25.00; the fourth meets no order left.
TEST_F(LineGeneratorsTest, AnAdvanceReportsOrdersAreAllocatedToItsLinesInTurn) {
    Execute(
        "INSERT INTO AvnFlw (Avn_Rcd, Avn_TypeDoc, Avn_RcdFlw, Avn_TypePay, Avn_RcdDoc, Avn_OprDat, Avn_SmPayPO) "
        "VALUES (900, 0, 61, 0, 301, '2026-08-03', 70), (900, 0, 0, 0, 302, '2026-08-04', 50), "
        "(901, 0, 0, 0, 303, '2026-08-04', 90)");
    Execute(
        "INSERT INTO CashDocR (CashDoc_Rcd, CashDoc_CdDoc, CashDoc_DocDat, CashDoc_DocNmr, CashDoc_Sm) VALUES "
        "(301, 10, '2026-08-01', 'КО-1', 70), (302, 10, '2026-08-02', 'КО-2', 50), (303, 10, '2026-08-02', 'КО-3', "
        "90)");
    Execute(
        "INSERT INTO FinFlow (Flow_Rcd, Flow_CdDoc, Flow_RcdOu, Flow_PtnTyp, Flow_Sm) VALUES (61, 10, 62, 1, 70), "
        "(62, 10, 0, 1, 68.5)");
    Generation().SetTemplate(kOperation, {"AVN_SUMORD", "AVN_ORD_SMR", "AVN_ORD_SMV", "AVN_ORD_DAT"});
    dob::FlowRecord report{};
    report.rcd = 60;
    report.cdDoc = 12;
    report.docRcd = 900;
    Execute(
        "INSERT INTO AvnOpr (Avn_Rcd, AvnOpr_Rcd, AvnOpr_Sm) VALUES (900, 3, 45), (900, 1, 35), (901, 5, 99), "
        "(900, 2, 60), (900, 4, 5)");
    ASSERT_EQ(Call<test_dobrant_routines::f_GenAdvanceReport_>(&report, kOperation), 1);
    const std::string flowOrder = " AVN_ORD_SMR=70.000000 AVN_ORD_SMV=68.500000 AVN_ORD_DAT=03.08.2026";
    const std::string noFlow = " AVN_ORD_SMR=0.000000 AVN_ORD_SMV=0.000000 AVN_ORD_DAT=";
    EXPECT_EQ(Generated(12), (std::vector<std::string>{
                                 "AvnOpr_Sm=35.000000 AVN_SUMORD=35.000000" + flowOrder,
                                 "AvnOpr_Sm=60.000000 AVN_SUMORD=25.000000" + noFlow,
                                 "AvnOpr_Sm=45.000000 AVN_SUMORD=25.000000" + noFlow,
                                 // Both orders used up: nothing of them reaches the last line.
                                 "AvnOpr_Sm=5.000000 AVN_SUMORD=0.000000" + noFlow,
                             }));
}

// The editor regenerates the report under another operation: the order's flows read meanwhile
// leave the edited flow's row the one rewritten.
TEST_F(LineGeneratorsTest, RegeneratingAnAdvanceReportInTheEditorRewritesOnlyItsOwnRow) {
    Execute(
        "INSERT INTO AvnFlw (Avn_Rcd, Avn_TypeDoc, Avn_RcdFlw, Avn_TypePay, Avn_RcdDoc, Avn_OprDat, Avn_SmPayPO) "
        "VALUES (900, 0, 61, 0, 301, '2026-08-03', 70)");
    Execute(
        "INSERT INTO CashDocR (CashDoc_Rcd, CashDoc_CdDoc, CashDoc_DocDat, CashDoc_DocNmr, CashDoc_Sm) VALUES "
        "(301, 10, '2026-08-01', 'КО-1', 70)");
    Execute(
        "INSERT INTO FinFlow (Flow_Rcd, Flow_CdDoc, Flow_DocRcd, Flow_RcdOu, Flow_PtnTyp, Flow_Sm, Flow_RcdTo, "
        "Flow_CdUsr) VALUES (60, 12, 900, 0, 1, 35, 7, 0), (61, 10, 0, 62, 1, 70, 0, 0), (62, 10, 0, 0, 1, 68.5, 0, "
        "0)");
    Host().postings().ScriptEditorRun({1, 88});
    Execute("INSERT INTO AvnOpr (Avn_Rcd, AvnOpr_Rcd, AvnOpr_Sm) VALUES (900, 1, 35)");
    EXPECT_EQ(Call<test_dobrant_routines::f_EditFlowPostings_>(60), 1);
    EXPECT_EQ(Generated(12).size(), 1U);
    EXPECT_EQ(QueryRows(Service().Catalogue().WorkConnection(),
                        "SELECT Flow_Rcd, Flow_CdDoc, Flow_RcdTo, Flow_CdUsr <> 0, Flow_Sm FROM FinFlow ORDER BY "
                        "Flow_Rcd",
                        5),
              (std::vector<std::string>{"60|12|88|1|35.00", "61|10|0|0|70.00", "62|10|0|0|68.50"}));
}

TEST_F(LineGeneratorsTest, AStatementFlowIsPostedByTheLinesOfItsStatement) {
    host::SetFlowDocument(810, {211, 700, 0, 0, 0});
    Execute("INSERT INTO FinRTr (FinRTr_Rcd, FinRTr_DocDat) VALUES (700, '2026-08-10')");
    Execute(
        "INSERT INTO FinRTrW (FinRTrW_Rcd, FinRTrW_RcdR, FinRTrW_Tn, FinRTrW_RcdCnt, FinRTrW_SmV) VALUES "
        "(1, 700, 21, 501, 10), (2, 700, 22, 502, 20.25), (3, 700, 23, 503, 30), (4, 701, 24, 504, 99), "
        "(5, 700, 0, 505, 5)");
    host::SetAnsweredValues("ZUBRAT.s_GetFioPd_", {"Склад"});
    Generation().SetTemplate(kOperation, {"PTN", "PDR"});
    dob::FlowRecord flow{};
    flow.rcd = 80;
    flow.cdDoc = 11;
    flow.cdTpl = 5;
    flow.ptnTyp = 3;
    flow.docRcd = 810;
    ASSERT_EQ(Call<test_dobrant_routines::f_GenFlowPostings_>(&flow, kOperation), 1);
    EXPECT_EQ(Generated(11), (std::vector<std::string>{"FinRTrW_SmV=10.000000 PTN=21 PDR=Склад",
                                                       "FinRTrW_SmV=20.250000 PTN=22 PDR=Склад",
                                                       "FinRTrW_SmV=30.000000 PTN=23 PDR=Склад",
                                                       // without a tab number: the flow's own party
                                                       "FinRTrW_SmV=5.000000 PTN= PDR=Склад"}));
    EXPECT_EQ(CallsOf("ZUBRAT.").size(), 4U);

    // Without its statement the flow is posted from its one sum.
    host::SetFlowDocument(810, {211, 702, 0, 0, 0});
    ASSERT_EQ(Call<test_dobrant_routines::f_GenFlowPostings_>(&flow, kOperation), 1);
    ASSERT_EQ(Generated(11).size(), 5U);
    EXPECT_TRUE(Generated(11).back().starts_with("Flow_Sm=")) << Generated(11).back();
}

// The payroll list's rows are generated when PELDOR's editor calls the generator: each row's sum
// by value at 6 decimals, under one operation; an operation PELDOR refuses generates nothing.
TEST_F(LineGeneratorsTest, APayrollListIsPostedRowByRowFromTheEditor) {
    host::SetFlowDocument(820, {4, 5001, 0, 0, 0});
    Execute("INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('FTHOBnkpl', '1')");
    Execute(
        "INSERT INTO Lp (Lp_Rcd, LpCt_Rcd, Lp_Tn, Lp_SmPrv, Lp_Pdr) VALUES (5001, 9, 11, 150, 'Бухгалтерия'), "
        "(5002, 9, 12, 200, 'Склад'), (5003, 9, 13, 75, 'Гараж'), (5004, 9, 14, 20, 'Склад'), "
        "(5005, 10, 15, 999, 'Охрана')");
    Generation().SetTemplate(kOperation, {"PTN", "PDR"});
    dob::FlowRecord flow{};
    flow.rcd = 90;
    flow.cdDoc = 1;
    flow.docRcd = 820;
    struct Case {
        bool refused;
        std::vector<std::string> generated;
        std::vector<std::string> peldor;
    };
    const std::vector<std::string> accepted = {
        "tLp_SmPrv2=150.00 PTN=11 PDR=Бухгалтерия", "tLp_SmPrv2=200.00 PTN=12 PDR=Склад",
        "tLp_SmPrv2=75.00 PTN=13 PDR=Гараж", "tLp_SmPrv2=20.00 PTN=14 PDR=Склад"};
    const std::vector<std::string> begin = {"f_Entry_ClearPrwFull_(77, 1, 0, 1, 0, 0)",
                                            "f_Entry_ClearPrwFull_(77, 0, 0, 1, 0, 0)", "f_Entry_Link_(0)",
                                            "f_Entry_Trans_(77, 0)"};
    for (const Case& c : std::vector<Case>{{false, accepted, {}}, {true, {}, {}}}) {
        SCOPED_TRACE(c.refused);
        if (c.refused) Generation().RefuseOperation(kOperation);
        Host().transcript().Clear();
        EXPECT_EQ(Call<test_dobrant_routines::f_RunEditorGenerator_>(&flow, kOperation),
                  static_cast<int32_t>(dob::FlowGenerator::PayrollList));
        EXPECT_EQ(Generated(1), c.generated);
        std::vector<std::string> peldor = Peldor();
        EXPECT_EQ(std::vector<std::string>(peldor.begin(), peldor.begin() + std::min<size_t>(4, peldor.size())), begin);
        EXPECT_EQ(std::count(peldor.begin(), peldor.end(), "f_Entry_EndUse_(77)"), c.refused ? 0 : 4);
        EXPECT_EQ(peldor.back(), c.refused ? "f_Entry_Trans_(77, 0)" : "f_Entry_Collapse_(1, 0)");
    }
}

// The flow's accounting objects give their names and accounts; the base document comes from NORGAI
// unless the object's flag byte has bit value 2, and only a base document lets the editor post a
// payroll list row by row; a cash document's account and card come from its own request.
TEST_F(LineGeneratorsTest, TheFlowsObjectsAndDocumentsGiveItsFieldsAndBaseDocument) {
    Execute("INSERT INTO SOu (Ou_Rcd, Ou_Nm) VALUES (5, 'Школа №5'), (6, 'Школа №6'), (7, 'Гимназия')");
    Execute(
        "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'Uno60_Sch', '31'), (6, 'Uno60_Sch', "
        "'32'), (6, 'Uno60_Flg', '2'), (7, 'Uno60_Sch', '33'), (5, 'X60_SchZab', '34')");
    Execute("INSERT INTO Pls (Pls_Rcd, Pls_Cd) VALUES (31, '2211'), (32, '2212'), (33, '2213'), (34, '2313')");
    Execute("INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('FTHOBnkpl', '1')");
    host::SetFlowDocument(820, {4, 5001, 0, 34, 9001});
    Generation().SetTemplate(kOperation,
                             {"FIN_OU_NM", "SCH", "SCH_ZBL", "SCH_RET", "FIN_SCHZ_OUNM", "SCH_C", "CAS_SCH_C", "ACRD"});
    struct Case {
        const char* what;
        int16_t object;
        int16_t kind;
        dob::FlowGenerator editorGenerator;
        std::string fields;
    };
    const std::string corresponding = " SCH_RET=2213 FIN_SCHZ_OUNM=Гимназия";
    const std::vector<Case> cases = {
        {"payment", 5, 1, dob::FlowGenerator::PayrollList,
         "FIN_OU_NM=Школа №5 SCH=2211 SCH_ZBL=2313" + corresponding + " SCH_C= CAS_SCH_C= ACRD=0"},
        {"object without base documents", 6, 1, dob::FlowGenerator::None,
         "FIN_OU_NM=Школа №6 SCH=2212 SCH_ZBL=" + corresponding + " SCH_C= CAS_SCH_C= ACRD=0"},
        {"cash document", 5, 10, dob::FlowGenerator::PayrollList,
         "FIN_OU_NM=Школа №5 SCH=2211 SCH_ZBL=2313" + corresponding + " SCH_C=2313 CAS_SCH_C=2313 ACRD=9001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dob::FlowRecord flow{};
        flow.rcd = 95;
        flow.cdOu = c.object;
        flow.cdOuTrn = 7;
        flow.cdDoc = c.kind;
        flow.docRcd = 820;
        EXPECT_EQ(Call<test_dobrant_routines::f_RunEditorGenerator_>(&flow, kOperation),
                  static_cast<int32_t>(c.editorGenerator));
        ASSERT_EQ(Call<test_dobrant_routines::f_GenFlowPostings_>(&flow, kOperation), 1);
        ASSERT_FALSE(Generated(c.kind).empty());
        EXPECT_EQ(Generated(c.kind).back(), "Flow_Sm=0.000000 " + c.fields);
    }
}

}  // namespace
}  // namespace velta::test
