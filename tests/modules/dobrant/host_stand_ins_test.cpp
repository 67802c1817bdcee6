// The host's stand-ins the flows register and its document card call: GANDUR's scripted editor,
// NORGAF's row analytics, LIRTAS's tax models, RUMBEL's centres, HADREL's card names and BRISEL's
// user fields by record.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "brisel/user_fields.h"
#include "gandur/flow_editor.h"
#include "host_fixture.h"
#include "lirtas/tax_models.h"
#include "norgaf/flow_analytics.h"
#include "rumbel/responsibility_centres.h"
#include "storage/catalogue.h"
#include "storage/schema_files.h"
#include "tables/base_service.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/gandur.h"
#include "velta/abi/procs/hadrel.h"
#include "velta/abi/procs/lirtas.h"
#include "velta/abi/procs/norgaf.h"
#include "velta/abi/procs/norgai.h"
#include "velta/abi/procs/rumbel.h"

namespace velta::test {
namespace {

// Runs host functions through Call and compares what they return, write back through pointers or
// leave in the host with seeded data. A test must start the host before it queues answers, adds
// models or makes calls. Tests that insert rows start with StartWithTables instead of StartHost,
// because the rows need the schema's tables.
class FlowHostStandIns : public HostTest {
protected:
    // Returns the catalogue's work connection, so rows a test inserts go through the connection
    // the schema was just created on. The host starts first, since both the connection and the
    // resource directory come from it.
    storage::Connection& StartWithTables() {
        StartHost();
        storage::Connection& db = Host().tables().Catalogue().WorkConnection();
        storage::CreateSchemaTables(db, Host().config().resourceDir / "schema");
        return db;
    }
};

// A text field over its own storage.
struct Text {
    Text() = default;
    // Not copyable: field is built over this object's own value, so a copied field would still
    // refer to the original's buffer.
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    // Room for the field's 20 characters and the terminating zero; zero-filled, so str() is empty
    // until something is written.
    char value[21] = {};
    MeroFD field = DataField("sText", value, kTypeText, 20);
    std::string str() const { return value; }
};

TEST_F(FlowHostStandIns, TheFlowEditorAnswersWhatWasQueuedThenKeepsNothing) {
    StartHost();
    host::QueueFlowEditAnswer(1);
    host::QueueFlowEditAnswer(0);
    // Three calls meet two queued answers: 1 and 0 come back in the order queued, and the third
    // call, with the queue empty, gets 0.
    for (const int kept : {1, 0, 0}) EXPECT_EQ(Call<decl::gandur::f_EditFlowFrm_>(int32_t{4}, 1), kept);
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note),
              (std::vector<std::string>{"GANDUR: flow 4 mode 1 kept", "GANDUR: flow 4 mode 1 not kept",
                                        "GANDUR: flow 4 mode 1 not kept"}));
}

TEST_F(FlowHostStandIns, TheUserFunctionsFollowTheFlowWhoseAnalyticsWereSet) {
    StartHost();
    // Functions are accepted only for the flow just set, so 4 then 5 answers 0. Flow 0 answers 0
    // even though both sides match.
    const struct {
        int32_t analyticsFlow, functionsFlow;
        int answer;
    } cases[] = {{4, 4, 1}, {4, 5, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        Call<decl::norgaf::f_InitFinAnl_>(0, c.analyticsFlow, int16_t{3}, int32_t{9});
        EXPECT_EQ(Call<decl::norgaf::f_InitFinSFUsrFunc_>(0, c.functionsFlow), c.answer) << c.functionsFlow;
        EXPECT_EQ(host::CurrentFlowAnalytics().flow, c.analyticsFlow);
        // The cases share one host, so the second also shows that the flag set by the first does
        // not survive a refused flow.
        EXPECT_EQ(host::CurrentFlowAnalytics().userFunctions, c.answer == 1);
    }
}

TEST_F(FlowHostStandIns, TaxModelsCentresAndCardsAreFoundByRecordAndByCode) {
    storage::Connection& db = StartWithTables();
    host::AddTaxModel(12, "ПДВ20", "ПДВ 20%");
    host::AddResponsibilityCentre(int16_t{3}, "ЦВ-3");
    // Both rows share owner and code and differ in XANL_KRT, so a lookup by code alone could not
    // tell them apart.
    db.Execute(
        "INSERT INTO XANL (XANL_RCD, XANL_OWN, XANL_CD, XANL_NM, XANL_KRT) VALUES (31, 0, 'Д-1', 'Іваненко', 5), "
        "(32, 0, 'Д-1', 'Петренко', 6)");

    Text shortName, name, code;
    int32_t model = 12;
    // With a last argument of 0 the record is the key and both texts are filled from it.
    EXPECT_EQ(Call<decl::lirtas::f_TrdGetTaxMdlInfo_>(&model, &shortName.field, &name.field, 0), 1);
    EXPECT_EQ(shortName.str() + "|" + name.str(), "ПДВ20|ПДВ 20%");
    // Clears the record and name but keeps the short name from the previous call: with a last
    // argument of 1 it is the key, and record 12 must come back.
    model = 0;
    name.value[0] = '\0';
    EXPECT_EQ(Call<decl::lirtas::f_TrdGetTaxMdlInfo_>(&model, &shortName.field, &name.field, 1), 1);
    EXPECT_EQ(model, 12);
    EXPECT_EQ(name.str(), "ПДВ 20%");
    model = 13;
    EXPECT_EQ(Call<decl::lirtas::f_TrdGetTaxMdlInfo_>(&model, &shortName.field, &name.field, 0), 0);

    int16_t centre = 3;
    EXPECT_EQ(Call<decl::rumbel::f_GetDogOtvD_>(&centre, &code.field, 0, 1), 1);
    EXPECT_EQ(code.str(), "ЦВ-3");
    centre = 0;
    // Mode 2 goes the other way from mode 1: the code left by the previous call finds centre 3
    // again.
    EXPECT_EQ(Call<decl::rumbel::f_GetDogOtvD_>(&centre, &code.field, 0, 2), 1);
    EXPECT_EQ(centre, 3);

    // The same code on two card files: the kind picks the card.
    const struct {
        int16_t kind;
        int32_t record;
        const char* name;
    } cards[] = {{5, 31, "Іваненко"}, {6, 32, "Петренко"}, {7, 0, ""}};
    for (const auto& c : cards) {
        // Fresh for each case, so kind 7, which has no card, must leave the record 0 and the name
        // empty rather than show the previous card's.
        int32_t record = 0;
        Text cardCode, cardName;
        std::strcpy(cardCode.value, "Д-1");
        EXPECT_EQ(Call<decl::hadrel::f_XReadAnlNm_>(c.kind, &record, &cardCode.field, &cardName.field, 1, 0),
                  c.record != 0 ? 1 : 0)
            << c.kind;
        EXPECT_EQ(record, c.record);
        EXPECT_EQ(cardName.str(), c.name);
    }
}

TEST_F(FlowHostStandIns, UserFieldsAreReadByTheGivenRecordAndSavedUnderTheBuffersKey) {
    storage::Connection& db = StartWithTables();
    // Differs from record 5 read first, which shows that the read follows its argument and not the
    // buffer's key.
    int32_t key = 6;
    MeroFD keyField = DataField("Ptn_Rcd", &key, kTypeInt32);
    MeroFD* fields[] = {&keyField, nullptr};
    TableDescr table;
    table.name = "PtnRk";
    table.fields = fields;
    db.Execute(
        "INSERT INTO UsrFldVal (UsrFld_Set, UsrFld_Rcd, UsrFld_Name, UsrFld_Val) VALUES ('PtnRk', 5, 'Код', 'К-5')");

    EXPECT_EQ(Call<decl::brisel::s_UF_ReadDatasetAbs_>(0, &table, int32_t{5}), 1);
    EXPECT_EQ(Host().userFields().Values("PtnRk"), (std::map<std::string, std::string>{{"Код", "К-5"}}));
    // Stores the values loaded from record 5 under key 6, which had none; the next read finds them
    // there.
    EXPECT_EQ(Call<decl::brisel::s_UF_SaveDataset_>(0, &table), 1);
    EXPECT_EQ(Call<decl::brisel::s_UF_ReadDatasetAbs_>(0, &table, int32_t{6}), 1);
    EXPECT_EQ(Host().userFields().Values("PtnRk"), (std::map<std::string, std::string>{{"Код", "К-5"}}));
    // Another record's values never stay in the data set.
    EXPECT_EQ(Call<decl::brisel::s_UF_ReadDatasetAbs_>(0, &table, int32_t{7}), 1);
    // A record without values still answers 1 and empties the set, while record 0 below answers 0.
    EXPECT_TRUE(Host().userFields().Values("PtnRk").empty());
    EXPECT_EQ(Call<decl::brisel::s_UF_ReadDatasetAbs_>(0, &table, int32_t{0}), 0);
}

// NORGAI reads a flow's base document's user fields into the set of the table that keeps the document
// of that record and kind; a document no table keeps reads nothing.
TEST_F(FlowHostStandIns, TheBaseDocumentsUserFieldsAreReadIntoItsTablesSet) {
    storage::Connection& db = StartWithTables();
    // All three documents have record 7, so only the kind can decide which table's set is filled.
    db.Execute(
        "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc) VALUES (7, 2);"
        "INSERT INTO CashDocR (CashDoc_Rcd, CashDoc_CdDoc) VALUES (7, 1);"
        "INSERT INTO avnr (Avn_Rcd) VALUES (7);"
        "INSERT INTO UsrFldVal (UsrFld_Set, UsrFld_Rcd, UsrFld_Name, UsrFld_Val) VALUES "
        "('BnkDocR', 7, 'Договор', 'Б-7'), ('CashDocR', 7, 'Касса', 'К-7'), ('AvnR', 7, 'Цель', 'А-7')");
    struct Case {
        int16_t kind;
        int answer;
        std::string dataSet;
        std::map<std::string, std::string> values;
    };
    const Case cases[] = {
        {2, 1, "BnkDocR", {{"Договор", "Б-7"}}},
        {1, 1, "CashDocR", {{"Касса", "К-7"}}},
        {12, 1, "AvnR", {{"Цель", "А-7"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataSet);
        EXPECT_EQ(Call<decl::norgai::f_UFRead_DocSel_>(int32_t{7}, c.kind), c.answer);
        EXPECT_EQ(Host().userFields().Values(c.dataSet), c.values);
    }
    // Replaces the loaded value in memory only, so a stray read of the stored 'Б-7' would show.
    Host().userFields().Set("BnkDocR", "Договор", "как было");
    // Record 7 exists but no table keeps it as kind 3; the next call has a known kind but record
    // 0. Both answer 0 and must leave the set as it was.
    EXPECT_EQ(Call<decl::norgai::f_UFRead_DocSel_>(int32_t{7}, int16_t{3}), 0);
    EXPECT_EQ(Call<decl::norgai::f_UFRead_DocSel_>(int32_t{0}, int16_t{2}), 0);
    EXPECT_EQ(Host().userFields().Values("BnkDocR"), (std::map<std::string, std::string>{{"Договор", "как было"}}));
}

}  // namespace
}  // namespace velta::test
