// What a legal commitment's save does besides writing it: the restricted save, the estimate
// control only when the settings ask for it, the lines deleted in the editor, the audit record and
// the caller's list.
#include <string>
#include <vector>

#include "core/linker.h"
#include "savrel_fixture.h"
#include "table_definition.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/kelvos.h"

namespace velta::test {
namespace {

namespace ob = obligations;
using Texts = std::vector<std::string>;

class SaveStepsTest : public SavrelTest {
protected:
    // Commitment 100 of register day 70 in the editor with its lines 900 and 901 loaded.
    void Edit(uint8_t language = 1) {
        StartRoutines(language);
        SeedCommitment();
        LoadCommitment();
        *Call<sr::f_Editor_>() = {};
        *Call<sr::f_SaveContext_>() = {};
        *Call<sr::f_Cargo_>() = {};
        *Call<sr::f_Run_>() = {};
    }
    // The line's row of tmKEKV.
    void FindLine(int32_t rcd) {
        Service().SelectIndex(State().lines, 4);
        State().line->rcd = rcd;
        ASSERT_EQ(Service().GetKey(State().lines), 1);
    }
    // The RubKEKV rows of commitment 100 as Rcd|sum.
    Texts StoredLines() {
        return Rows("SELECT RubKEK_Rcd, RubKEK_KEKSm FROM RubKEKV WHERE RubKEK_RecRcd = 100 ORDER BY 1", 2);
    }
    // The line ids that navigation over tmKEKV reaches.
    std::vector<int32_t> VisibleLines() {
        std::vector<int32_t> lines;
        Service().Top(State().lines);
        while (Service().Next(State().lines) != 0) lines.push_back(State().line->rcd);
        return lines;
    }
};

// Once financial obligations rest on the commitment, its lines and sums stay as they found them and
// the estimate is not consulted: only the six descriptive columns and the document code change.
TEST_F(SaveStepsTest, TheRestrictedSaveRewritesOnlyTheDescriptiveColumns) {
    Edit();
    SeedObligation(7, Day(2, 3, 2026), 1, {{20, 40, kMicro}});
    const std::string others =
        "SELECT RubRec_Rcd, RubRec_DRcd, RubRec_RcdOU, RubRec_DtRub, RubRec_DcSm, RubRec_Err, RubRec_FlgCls, "
        "RubRec_CdUsr "
        "FROM RubRec WHERE RubRec_Rcd = 100";
    const Texts before = Rows(others, 8);
    ob::CommitmentHeader& header = *State().header;
    std::snprintf(header.dcCd, sizeof header.dcCd, "Д-2");
    header.dcDate = Day(3, 3, 2026);
    std::snprintf(header.predm, sizeof header.predm, "Бумага");
    header.dtD = Day(31, 12, 2026);
    header.dtDBg = Day(1, 3, 2026);
    std::snprintf(header.other, sizeof header.other, "Поставка частями");
    State().rubRec->dcSm = 1;  // the working record's other columns are not written
    FindLine(900);
    State().line->sm = 1;
    ASSERT_EQ(Service().Update(State().lines), 1);
    Call<sr::f_Editor_>()->savedOnce = 1;
    Call<sr::f_Cargo_>()->controlByEstimate = 1;
    Host().transcript().Clear();

    EXPECT_EQ(Call<sr::f_Save_>(), 1);
    EXPECT_EQ(Rows("SELECT RubRec_DcCd, RubRec_DcDate, RubRec_Predm, RubRec_DtD, RubRec_DtDBg, RubRec_Other, "
                   "RubRec_CdDoc FROM RubRec WHERE RubRec_Rcd = 100",
                   7),
              Texts{"Д-2|2026-03-03|Бумага|2026-12-31|2026-03-01|Поставка частями|35"});
    EXPECT_EQ(Rows(others, 8), before);
    EXPECT_EQ(StoredLines(), (Texts{"900|5000.00", "901|800.00"}));
    EXPECT_TRUE(CallsOf("Molvex.").empty());
    EXPECT_TRUE(Audit().empty());
}

TEST_F(SaveStepsTest, WithoutEstimateControlNoEstimateStatementRuns) {
    debug_ = true;
    Edit();
    Host().linker().Table()->flags |= kLinkerFlagSqlProtocol;
    FindLine(900);
    State().line->sm = 999999 * kMicro;
    ASSERT_EQ(Service().Update(State().lines), 1);

    EXPECT_EQ(Call<sr::f_Save_>(), 1);
    EXPECT_EQ(Rows("SELECT count(*) FROM SqlProt WHERE Prot_Name LIKE 'qwGet%'", 1), Texts{"0"});
    EXPECT_TRUE(CallsOf("Molvex.").empty());
    EXPECT_EQ(StoredLines(), (Texts{"900|999999.00", "901|800.00"}));
}

// The filter hides a line deleted in the editor; the save sees it and deletes its row, and the
// line is hidden again afterwards, also when the estimate refused the save.
TEST_F(SaveStepsTest, ALineDeletedInTheEditorIsDeletedByTheSaveAndHiddenAgain) {
    struct Case {
        const char* name;
        uint8_t estimateControl;  // on, without an estimate of the organisation's fund: refused
        int result;
        Texts stored;
    };
    const Case cases[] = {
        {"saved", 0, 1, {"900|5000.00"}},
        {"refused by the estimate", 1, 0, {"900|5000.00", "901|800.00"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TearDown();
        Edit();
        Database().Execute(
            "INSERT INTO vwCrtSch (CrtSch_Rcd, CrtFrm_Rcd, CrtSch_CdKPKR, CrtSch_CdRecv, CrtSch_CdFND, CrtSch_ifnRCD)"
            " VALUES (3, 0, '0611010', '12345', '1', 0);"
            "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'X60_BSCd', '3')");
        Call<sr::f_Cargo_>()->controlByEstimate = test.estimateControl;
        FindLine(901);
        State().line->eraseFlg = 1;
        ASSERT_EQ(Service().Update(State().lines), 1);

        EXPECT_EQ(Call<sr::f_Save_>(), test.result);
        EXPECT_EQ(StoredLines(), test.stored);
        EXPECT_EQ(VisibleLines(), std::vector<int32_t>{900});
    }
}

// With the row filter on (after a save), a routine that keeps tmKEKV's state around its walks goes
// on from where it was: a line after a group still gets its own sum as its group sum.
TEST_F(SaveStepsTest, TheRowFilterKeepsTheLinesStateSaves) {
    Edit();
    ASSERT_EQ(Call<sr::f_Save_>(), 1);
    Database().Execute("INSERT INTO payek (PayEK_Rcd, PayEK_RcdSCRK, payek_cd) VALUES (40, 9, '2210')");
    Service().DeleteAll(State().lines);
    for (auto [kekv, sum] : {std::pair{40, 100}, std::pair{43, 70}}) {
        *State().line = {};
        State().line->kekRcd = kekv;
        State().line->sm = sum * kMicro;
        ASSERT_EQ(Service().Insert(State().lines), 1);
    }
    Service().SelectIndex(State().lines, 2);

    Call<sr::f_GroupLines_>();
    std::vector<std::pair<int32_t, int64_t>> sums;
    Service().Top(State().lines);
    while (Service().Next(State().lines) != 0) sums.emplace_back(State().line->kekRcd, State().line->smScrk / kMicro);
    EXPECT_EQ(sums, (std::vector<std::pair<int32_t, int64_t>>{{40, 100}, {43, 70}}));
}

TEST_F(SaveStepsTest, TheAuditRecordNamesTheOrganisationAndTheRegisterDayInTheInterfaceLanguage) {
    const std::pair<uint8_t, const char*> cases[] = {
        {1, "31 401 100 Юридическое обязательство по счету: Школа №5 Дата: 01.03.2026"},
        {2, "31 401 100 Юридичне зобов'язання по рахунку: Школа №5 Дата: 01.03.2026"},
    };
    for (const auto& [language, record] : cases) {
        SCOPED_TRACE(language);
        TearDown();
        Edit(language);
        Database().Execute("UPDATE SOu SET Ou_Nm = 'Школа №5' WHERE Ou_Rcd = 5");
        EXPECT_EQ(Call<sr::f_Save_>(), 1);
        EXPECT_EQ(Audit(), Texts{record});
    }
}

// The form's attachments as the save uses them: what it asks, in order.
class AttachmentsSeen final : public IMeroAttach {
public:
    Texts calls;
    HRESULT QueryInterface(const Guid&, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    int Open(int, int, uint32_t, const char*) override { return 1; }
    int HandleCommand(MeroBFrame*, int, intptr_t, uint32_t) override { return 0; }
    int Refresh() override { return 0; }
    int Store() override {
        calls.push_back("Store");
        return 1;
    }
    int Reload(int reserved, int docCode, uint32_t record, int show) override {
        calls.push_back("Reload " + std::to_string(reserved) + " " + std::to_string(docCode) + " " +
                        std::to_string(record) + " " + std::to_string(show));
        return 1;
    }
};

Texts g_links;
int SaveLink(decl::kelvos::KelvosLink* link, int) {
    g_links.push_back(std::to_string(*link->estimate) + " " + std::to_string(link->docKind) + " " +
                      std::to_string(*link->record));
    return 1;
}

// The form's attachments are stored and bound to the saved commitment while the form has them on;
// the estimate link is written for the commitment either way.
TEST_F(SaveStepsTest, TheAttachmentsAndTheEstimateLinkFollowTheSavedCommitment) {
    const std::pair<uint8_t, Texts> cases[] = {{1, {"Store", "Reload 0 35 100 1"}}, {0, {}}};
    for (const auto& [attachOn, attachCalls] : cases) {
        SCOPED_TRACE(attachOn);
        TearDown();
        Edit();
        Host().linker().HostModule("KELVOS").Add<decl::kelvos::s_SaveKelvosLnkD_, &SaveLink>();
        g_links.clear();
        AttachmentsSeen attachments;
        savrel::SaveContext& context = *Call<sr::f_SaveContext_>();
        context.attach = &attachments;
        context.attachOn = attachOn;
        context.estimate = 17;

        EXPECT_EQ(Call<sr::f_Save_>(), 1);
        EXPECT_EQ(attachments.calls, attachCalls);
        EXPECT_EQ(g_links, Texts{"17 35 100"});
    }
}

// The caller's list: rows by record id and second key (index 2).
struct ListRow {
    int32_t rcd;
    int32_t key2;
};
ListRow g_listRow;
MeroFD g_listFields[] = {ob::StoredField("tList_Rcd", nullptr, &g_listRow.rcd, ob::kInt32),
                         ob::StoredField("tList_Key2", nullptr, &g_listRow.key2, ob::kInt32)};
constexpr FieldList g_listFieldList = FieldsOf(g_listFields);
constexpr uint8_t kListIndexes[] = {2, 1, Duplicates(1), 0, 2, Unique(2), 0, 1};
TableDescr g_listTable = TableDefinition("tList_SVT", nullptr, kTableTemporary, g_listFieldList, nullptr, kListIndexes);

// With the caller's list, its stale row of the commitment goes, the list reads its rows anew with
// the refresh word 20 and is left on the commitment with the word back at 0; without any of its
// three parts nothing of it is touched.
TEST_F(SaveStepsTest, TheCallersListIsRefreshedOnlyWhenTheCallerGaveIt) {
    struct Case {
        const char* name;
        bool list, key, secondKey;
        Texts refreshes;
        Texts rows;  // rcd|key2
    };
    const Case cases[] = {
        {"a list", true, true, true, {"KAVUNE.s_DSRX_Refresh_(ptr, 0)"}, {"55|0"}},
        {"no list", false, true, true, {}, {"55|0", "100|100"}},
        {"no second key", true, true, false, {}, {"55|0", "100|100"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TearDown();
        Edit();
        ASSERT_EQ(Service().Open(&g_listTable, 2), 1);
        for (ListRow row : {ListRow{55, 0}, ListRow{100, 100}}) {
            g_listRow = row;
            ASSERT_EQ(Service().Insert(&g_listTable), 1);
        }
        Service().SelectIndex(&g_listTable, 1);
        decl::kavune::DsrxList list;
        list.grid = 0x9000001;
        list.dataSet = &g_listTable;
        savrel::UobRequest& request = Call<sr::f_Run_>()->request;
        request.grid = test.list ? &list : nullptr;
        request.key = test.key ? &g_listFields[0] : nullptr;
        request.secondKey = test.secondKey ? &g_listFields[1] : nullptr;
        Host().transcript().Clear();

        EXPECT_EQ(Call<sr::f_Save_>(), 1);
        EXPECT_EQ(CallsOf("KAVUNE.s_DSRX_Refresh_"), test.refreshes);
        EXPECT_EQ(list.twenty, test.list && test.secondKey ? 0 : 20);
        EXPECT_EQ(Service().CurIndex(&g_listTable), 1u);
        Texts rows;
        Service().Top(&g_listTable);
        while (Service().Next(&g_listTable) != 0)
            rows.push_back(std::to_string(g_listRow.rcd) + "|" + std::to_string(g_listRow.key2));
        EXPECT_EQ(rows, test.rows);
        Service().Close(&g_listTable);
    }
}

}  // namespace
}  // namespace velta::test
