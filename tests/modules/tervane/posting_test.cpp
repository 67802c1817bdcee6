// Posting of estimate and change-certificate rows through PELDOR: the rows a run takes and leaves,
// their postings, parameter blocks and ledger rows, the storage place, a user break, posting under
// each organisation's site, the recall and the row posted in the postings editor.
#include <cstdio>
#include <string>
#include <vector>

#include "lantem/typical_operations.h"
#include "maltorn/boxes.h"
#include "network_tables.h"
#include "organisation_network/exports.h"
#include "peldor/postings.h"
#include "storage/table_schema.h"
#include "storage/write_faults.h"
#include "tervane_fixture.h"
#include "values/dates.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

namespace maltorn = decl::maltorn;

// Record codes of the estimate and the certificate inserted in SetUp, and the two storage places
// that get templates there. The raw SQL repeats 900 and 700 as literals, so a change here must be
// made there too.
constexpr int32_t kEstimate = 900;
constexpr int32_t kCertificate = 700;
constexpr int32_t kEstimatePlace = 40;
constexpr int32_t kChangePlace = 60;
constexpr uint32_t kUserSite = 3;

// Stands in for the Molvex routine that gives a site's SRK. Adding 1 makes the answer tell which
// site was asked about: the station's site 3 gives the KSH_SRK=4 expected below.
uint8_t SiteSrk(int32_t site) { return static_cast<uint8_t>(site + 1); }

// Each test starts from the same small database: one row to post, one already posted, one with no
// sums, and one certificate row. Tests that loop over cases call TearDown and SetUp themselves,
// because a posted row or a queued answer would otherwise carry over into the next case.
class PostingTest : public TervaneTest {
protected:
    void SetUp() override {
        Start();
        // KshOrg has to exist before the insert below fills it.
        storage::EnsureTable(Database(), "main", storage::SchemaOf(network::g_kshOrgTable));
        Host().linker().HostModule("Molvex").Add<decl::molvex::KshGetRMByCdSte_, &SiteSrk>();
        // The station's site. Runs under central management switch away from it, so several tests
        // check that it is 3 again afterwards.
        Host().systemInfo().site = kUserSite;
        // Organisation 7 belongs to site 1, a child of the station's site 3, 8 to site 5. Estimate rows: A (1) of 7, B
        // (2) of 8, posted before, C (3) all zero; certificate row 51 of 7.
        Database().Execute(
            "INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_Cd, Dalpin_EDR, Dalpin_Par) VALUES (1, 'S01', '11111111', 3),"
            " (3, 'S03', '33333333', 0), (5, 'S05', '22222222', 0);"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_EDRPOU, KshOrg_ShNm, KshOrg_SRK, KshOrg_KRK, KshOrg_CdSte) VALUES"
            " (7, '11111111', 'Школа', 2, 120, 1), (8, '22222222', 'Сад', 3, 121, 5);"
            "INSERT INTO PayEK (PayEK_Rcd, PayEK_CdF) VALUES (21, '2111'), (22, '2112');"
            "INSERT INTO SysKbk (SysKbk_Rcd, SysKbk_Cd, SysKbk_BCd) VALUES (11, '0611010', 0);"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_Bjt, Tervane_Detail, Tervane_Nm) VALUES"
            " (900, 2026, 1, 1, 'Смета школы');"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
            " KshDet_KDBRcd, KshDet_Sum1, KshDet_SumY) VALUES (1, 900, 120, 21, 11, 7, 0, 10, 100),"
            " (2, 900, 120, 21, 11, 8, 0, 0, 50), (3, 900, 120, 22, 11, 7, 0, 0, 0);"
            "INSERT INTO KshChanges (KshChng_Rcd, KshChng_KshRcd, KshChng_SprType, KshChng_Portion, KshChng_Dt) VALUES"
            " (700, 900, 1, '12', '2026-03-05');"
            "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd, ChngDet_KRK, ChngDet_KEKVRcd, ChngDet_KPKVRcd,"
            " ChngDet_OrgRcd, ChngDet_KDBRcd, ChngDet_SumY) VALUES (51, 700, 120, 21, 11, 7, 0, 30)");
        // The routines take the document from the module's buffers, not from a parameter, so the
        // buffers must agree with the rows just inserted.
        TervaneState& state = State();
        state.values->myNetCd = 120;
        state.header->rcd = kEstimate;
        state.header->year = 2026;
        std::snprintf(state.header->nm, sizeof state.header->nm, "%s", "Смета школы");
        state.certificate->rcd = kCertificate;
        state.certificate->sprType = 1;
        std::snprintf(state.certificate->portion, sizeof state.certificate->portion, "%s", "12");
        state.certificate->dt = values::MakeDate(5, 3, 2026);
        // Only KSH_SUMY and KSH_SUM1 are sums and can become postings; the other four describe the
        // organisation and the site. The order matters, since the generated sets are compared
        // field by field in this order.
        const std::vector<std::string> fields = {"KSH_SUMY",   "KSH_SUM1",  "KSH_ORGNM",
                                                 "KSH_ORGSTE", "KSH_CDSTE", "KSH_SRK"};
        Postings().generation().SetTemplate(kEstimatePlace, fields);
        Postings().generation().SetTemplate(kChangePlace, fields);
        // The third argument is the state and the fourth the row: row 2 is in state 2, posted.
        // DocState takes only kind, record and row.
        Postings().SetDocState(338, kEstimate, 2, 2);
        // The posting that goes with row 2's state. It lies at site 5, so a test can tell it from
        // a posting made by a run at the station's site 3.
        Database().Execute(
            "INSERT INTO SrdPrw (Srd_CdDoc, Srd_DocRcd, Srd_Cdopr, Srd_Stt, Srd_CdSte, Prw_Sm, Prw_Note) VALUES"
            " (338, 900, 2, 0, 5, 50, 'KSH_SUMY')");
    }
    host::Postings& Postings() { return Host().postings(); }
    // Answers are used in the order given, one for each question. The closing message needs none:
    // runs below show two boxes with a single answer queued.
    void Answer(std::initializer_list<int> answers) {
        for (int answer : answers) Host().boxes().PushAnswer(answer);
    }
    // One string for each posting: kind, record, row, site, sum and the template field it came
    // from. Row 1's annual sum posted at site 3 reads "338|900|1|3|100.00|KSH_SUMY". Kind 338 is
    // the estimate and 336 the certificate; bookmark settles the order of several postings of one
    // row.
    std::vector<std::string> Ledger() {
        return Rows(
            "SELECT Srd_CdDoc, Srd_DocRcd, Srd_Cdopr, Srd_CdSte, Prw_Sm, Prw_Note FROM SrdPrw ORDER BY Srd_CdDoc,"
            " Srd_Cdopr, bookmark",
            6);
    }
    // The block's kind, row, record and operation.
    static std::string Block(const PostingParams& block) {
        const int kind = block.docCode, row = block.row, record = block.record, operation = block.operation;
        // The row comes before the record here, unlike in Ledger: row 1 of estimate 900 posted at
        // place 40 gives "338/1/900/40".
        return std::to_string(kind) + "/" + std::to_string(row) + "/" + std::to_string(record) + "/" +
               std::to_string(operation);
    }
    // State and ledger have to change together, or the row would count as open while its old
    // posting still showed up in Ledger. The delete goes by the row number alone, whatever the
    // document; the tests that call this have only estimate 900's postings in the ledger.
    void Unpost(int32_t row) {
        Postings().SetDocState(338, kEstimate, 0, row);
        Database().Execute("DELETE FROM SrdPrw WHERE Srd_Cdopr = " + std::to_string(row));
    }
    // The reverse of Unpost: state 2 plus one posting of 100 at site 1.
    void PostedBefore(int32_t row) {
        Postings().SetDocState(338, kEstimate, 2, row);
        Database().Execute(
            "INSERT INTO SrdPrw (Srd_CdDoc, Srd_DocRcd, Srd_Cdopr, Srd_Stt, Srd_CdSte, Prw_Sm, Prw_Note) VALUES"
            " (338, 900, " +
            std::to_string(row) + ", 0, 1, 100, 'KSH_SUMY')");
    }
    // Gives "row:state" for each row asked about, where 2 is posted and 0 is not: {"1:2", "3:0"}
    // means row 1 is posted and row 3 is not.
    std::vector<std::string> States(uint16_t kind, int32_t record, std::initializer_list<int32_t> rows) {
        std::vector<std::string> states;
        for (int32_t row : rows)
            states.push_back(std::to_string(row) + ":" + std::to_string(Postings().DocState(kind, record, row)));
        return states;
    }
};

TEST_F(PostingTest, PostsTheRowsNotPostedThatHaveSums) {
    // Two places of the estimate's type 2. The run takes 40, the one with 0x10, without asking, as
    // the saved block shows further down.
    host::AddStoragePlace(2, 39, 0);
    host::AddStoragePlace(2, kEstimatePlace, 0x10);
    Answer({maltorn::kAnswerYes});
    EXPECT_EQ(Call<routines::f_PostRows_>(uint8_t{0}, uint8_t{1}), 0);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Проведение в главную книгу | Провести все строки документа в главную книгу?",
                                        "Проведение в главную книгу | Операция завершена."}));
    EXPECT_EQ(States(338, kEstimate, {1, 2, 3}), (std::vector<std::string>{"1:2", "2:2", "3:0"}));
    // Row 1 gives one posting for each nonzero sum, at the station's site 3 although its
    // organisation belongs to site 1, because central management is off. Row 2's line is still the
    // one from SetUp.
    EXPECT_EQ(Ledger(), (std::vector<std::string>{"338|900|1|3|100.00|KSH_SUMY", "338|900|1|3|10.00|KSH_SUM1",
                                                  "338|900|2|5|50.00|KSH_SUMY"}));
    ASSERT_EQ(Postings().generation().Sets(338, 1).size(), 1u);
    // KSH_ORGSTE is the code of the organisation's site 1, KSH_CDSTE that of the station's site 3.
    EXPECT_EQ(Postings().generation().Sets(338, 1).front().fields,
              (std::vector<std::string>{"KSH_SUMY=100.000000", "KSH_SUM1=10.000000", "KSH_ORGNM=Школа",
                                        "KSH_ORGSTE=S01", "KSH_CDSTE=S03", "KSH_SRK=4"}));
    // A row already posted must not even reach the generation.
    EXPECT_TRUE(Postings().generation().Sets(338, 2).empty());
    const auto& saved = Postings().savedParams();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(Block(saved->record), "338/1/900/40");
    EXPECT_EQ(saved->sumField, "pSumDoc");
    // Sums are held in millionths: (100 + 10) * 1,000,000 for the row's two postings together.
    EXPECT_EQ(saved->sum, 110'000'000);
    EXPECT_EQ(saved->regNum, "");
    // The row posted has code 21 in KshDet_KEKVRcd, yet the module's value must read 0 once the
    // run is over.
    EXPECT_EQ(State().values->kekv, 0);
}

// The run prepares its storage place before anything else and ends the place's use, whether or not
// it posted; a place LANTEM cannot prepare posts nothing.
TEST_F(PostingTest, TheRunEndsItsPlacesUseAndAPlaceNotPreparedPostsNothing) {
    const struct Case {
        const char* name;
        int32_t place;
        std::vector<std::string> endUse;
        std::vector<std::string> states;
    } cases[] = {
        {"prepared", kEstimatePlace, {"PELDOR.f_Entry_EndUse_(40)"}, {"1:2", "3:0"}},
        {"not prepared", 0, {}, {"1:0", "3:0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so the teardown comes first; the last case is
        // torn down by the framework.
        TearDown();
        SetUp();
        host::AddStoragePlace(2, c.place, 0x10);
        Answer({maltorn::kAnswerYes});
        EXPECT_EQ(Call<routines::f_PostRows_>(uint8_t{0}, uint8_t{1}), 0);
        EXPECT_EQ(CallsOf("PELDOR.f_Entry_EndUse_"), c.endUse);
        // The place is linked once when it can be prepared and not at all otherwise, so the counts
        // of links and ends of use must match.
        EXPECT_EQ(CallsOf("PELDOR.f_Entry_Link_").size(), c.endUse.size());
        EXPECT_EQ(States(338, kEstimate, {1, 3}), c.states);
        // The closing message is the same in both cases; only the row states show that nothing was
        // posted.
        EXPECT_EQ(BoxTexts().back(), "Проведение в главную книгу | Операция завершена.");
        // A link still counted here would mean that a path through the run left the environment
        // linked.
        EXPECT_EQ(Call<routines::f_EnvLinkCount_>(), 0);
    }
}

TEST_F(PostingTest, ACertificatePostsUnderItsNumberAndDate) {
    // Certificates look for places of type 6, where estimates use type 2.
    host::AddStoragePlace(6, kChangePlace, 0x10);
    Answer({maltorn::kAnswerYes});
    EXPECT_EQ(Call<routines::f_PostRows_>(uint8_t{1}, uint8_t{1}), 0);
    EXPECT_EQ(Postings().DocState(336, kCertificate, 51), 2);
    const auto& saved = Postings().savedParams();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(Block(saved->record), "336/51/700/60");
    // The number is the certificate's portion; an estimate's block leaves it empty.
    EXPECT_EQ(saved->regNum, "12");
    EXPECT_EQ(static_cast<int>(saved->record.date), static_cast<int>(values::MakeDate(5, 3, 2026)));
    // 30, the row's annual change, in millionths.
    EXPECT_EQ(saved->sum, 30'000'000);
}

// A template that reads no sum generates no posting: the row gets no parameter block and no ledger
// document.
TEST_F(PostingTest, ARowWithoutGeneratedPostingsStaysOutOfTheLedger) {
    host::AddStoragePlace(2, 41, 0x10);
    // Both fields are readable but neither is a sum, so a set is generated with nothing in it to
    // post.
    Postings().generation().SetTemplate(41, {"KSH_ORGNM", "KSH_KEKV"});
    Answer({maltorn::kAnswerYes});
    EXPECT_EQ(Call<routines::f_PostRows_>(uint8_t{0}, uint8_t{1}), 0);
    EXPECT_EQ(Postings().generation().Sets(338, 1).size(), 1u);
    EXPECT_EQ(Postings().DocState(338, kEstimate, 1), 0);
    EXPECT_FALSE(Postings().savedParams().has_value());
    // Only row 2's earlier posting remains, so row 1 left no trace in the ledger.
    EXPECT_EQ(Ledger(), std::vector<std::string>{"338|900|2|5|50.00|KSH_SUMY"});
}

TEST_F(PostingTest, WithoutADefaultPlaceTheUsersChoiceServesAndACancelEndsSilently) {
    host::AddStoragePlace(2, 39, 0);
    // Only one choice is queued. The first run uses it up; the second finds none, which counts as
    // a cancel.
    host::QueueOperationChoice(kEstimatePlace);
    Answer({maltorn::kAnswerYes});
    // The last argument 0 asks for the rows of the detail filter, which changes the question to
    // the selected rows.
    EXPECT_EQ(Call<routines::f_PostRows_>(uint8_t{0}, uint8_t{0}), 0);
    EXPECT_EQ(Postings().DocState(338, kEstimate, 1), 2);
    const size_t shown = Boxes().size();
    // Puts row 1 back to not posted, so the second run again has a row it could post and the state
    // 0 checked at the end means something.
    Unpost(1);
    Answer({maltorn::kAnswerYes});
    EXPECT_EQ(Call<routines::f_PostRows_>(uint8_t{0}, uint8_t{0}), 0);
    // After the cancel only the opening question may appear, with no closing message.
    EXPECT_EQ(BoxTextsSince(shown),
              (std::vector<std::string>{
                  "Проведение в главную книгу | Провести выбранные строки документа в главную книгу?"}));
    EXPECT_EQ(Postings().DocState(338, kEstimate, 1), 0);
}

TEST_F(PostingTest, EscAndYesStopTheRunWithTwoAndTheSiteComesBack) {
    host::AddStoragePlace(2, kEstimatePlace, 0x10);
    // Central management makes the run change sites, so the check of the site below also covers a
    // run that was broken off.
    Database().Execute("INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('Central_Manag', '1')");
    // The key is waiting before the run starts, so the break comes before the first row is posted.
    // The first answer starts the run and the second confirms the break.
    Host().windows().PressKey(27);
    Answer({maltorn::kAnswerYes, maltorn::kAnswerYes});
    EXPECT_EQ(Call<routines::f_PostRows_>(uint8_t{0}, uint8_t{1}), 2);
    EXPECT_EQ(BoxTexts().back(), "Проведение в главную книгу | Операция завершена.");
    EXPECT_EQ(States(338, kEstimate, {1, 3}), (std::vector<std::string>{"1:0", "3:0"}));
    EXPECT_EQ(Host().systemInfo().site, kUserSite);
}

TEST_F(PostingTest, UnderCentralManagementEachRowPostsUnderItsOrganisationsSite) {
    host::AddStoragePlace(2, kEstimatePlace, 0x10);
    Database().Execute("INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('Central_Manag', '1')");
    // Row 2's earlier posting was already at site 5. Removing it first ensures that the site 5
    // expected below comes from the run itself.
    Unpost(2);
    Answer({maltorn::kAnswerYes});
    EXPECT_EQ(Call<routines::f_PostRows_>(uint8_t{0}, uint8_t{1}), 0);
    // Organisation 7 belongs to site 1 and 8 to site 5, so the two rows of one run land at
    // different sites.
    EXPECT_EQ(Ledger(), (std::vector<std::string>{"338|900|1|1|100.00|KSH_SUMY", "338|900|1|1|10.00|KSH_SUM1",
                                                  "338|900|2|5|50.00|KSH_SUMY"}));
    EXPECT_EQ(Host().systemInfo().site, kUserSite);
}

// The recall takes rows without sums too, stops at a refused recall, which it names, and leaves a row whose exchange
// does not open posted, its postings in the ledger.
TEST_F(PostingTest, RecallDropsARowOnlyAfterPeldorRecalledIt) {
    const struct Case {
        const char* name;
        const char* refused;
        // How many calls of the refused entry succeed first. With 1, row 1 is unloaded, row 2 is
        // refused and the run stops before row 3.
        int answered;
        std::vector<std::string> states;
        std::vector<std::string> deleted;
        size_t ledgerRows;
        const char* told;  // the rows the run names as not recalled
    } cases[] = {
        {"every row", nullptr, 0, {"1:0", "2:0", "3:0"}, {"1", "2", "3"}, 0, nullptr},
        {"a refused recall",
         "f_Entry_UnloadDoc_",
         1,
         {"1:0", "2:2", "3:0"},
         {"1"},
         1,
         "Не отозваны строки документа: 2"},
        {"no exchange", "f_Entry_InitTermExchange_", 0, {"1:2", "2:2", "3:0"}, {"3"}, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Together with row 2 from SetUp this makes two posted rows with one posting each, the
        // base for the ledger counts in the cases.
        PostedBefore(1);
        if (c.refused != nullptr) Postings().exchange().Refuse(c.refused, c.answered);
        Answer({maltorn::kAnswerYes});
        EXPECT_EQ(Call<routines::f_RecallRows_>(uint8_t{0}, uint8_t{1}), 0);
        EXPECT_EQ(States(338, kEstimate, {1, 2, 3}), c.states);
        std::vector<std::string> deleted;
        for (const std::string& call : CallsOf("PELDOR.f_Entry_Delete_(338, 900, "))
            deleted.push_back(call.substr(call.rfind(' ') + 1, call.size() - call.rfind(' ') - 2));
        EXPECT_EQ(deleted, c.deleted);
        EXPECT_EQ(Ledger().size(), c.ledgerRows);
        std::vector<std::string> boxes = {
            "Проведение в главную книгу | Отозвать все строки документа из главной книги?"};
        if (c.told != nullptr) boxes.push_back(std::string("Проведение в главную книгу | ") + c.told);
        boxes.push_back("Проведение в главную книгу | Операция завершена.");
        EXPECT_EQ(BoxTexts(), boxes);
    }
}

// A write that fails anywhere in a run leaves each row posted whole, with its own postings only, or
// not at all and named in the run's closing message; a row is never posted twice.
TEST_F(PostingTest, AWriteFailingAnywhereLeavesEachRowWholeOrOutAndTold) {
    const std::vector<std::string> rowOne = {"338|900|1|3|100.00|KSH_SUMY", "338|900|1|3|10.00|KSH_SUM1"};
    // Site 3 and not 5: row 2 is taken back below and posted again by the run at the station's
    // site.
    const std::vector<std::string> rowTwo = {"338|900|2|3|50.00|KSH_SUMY"};
    bool failed = true;
    // Each pass fails the next write of the run, the first, then the second and so on, until a run
    // gets through with no failure. The limit of 200 only keeps the loop from going on for ever.
    for (int write = 1; failed && write < 200; ++write) {
        SCOPED_TRACE(write);
        TearDown();
        SetUp();
        Unpost(2);
        host::AddStoragePlace(2, kEstimatePlace, 0x10);
        Answer({maltorn::kAnswerYes});
        // Set after all the preparation, so that only the run's own writes are counted, and
        // switched off again before the results are read.
        storage::FailWriteAt(Database().Handle(), write);
        EXPECT_EQ(Call<routines::f_PostRows_>(uint8_t{0}, uint8_t{1}), 0);
        storage::FailWriteAt(nullptr, 0);
        std::vector<std::string> ledger;
        std::string refused;
        for (const auto& [row, postings] : {std::pair{1, rowOne}, std::pair{2, rowTwo}}) {
            const int state = Postings().DocState(338, kEstimate, row);
            ASSERT_TRUE(state == 0 || state == 2) << state;
            // The expected ledger is built from the states, so a posted row lacking a posting, or
            // an open row with one left behind, fails the comparison. Row 3 is left out because it
            // has no sums to post.
            if (state == 2) ledger.insert(ledger.end(), postings.begin(), postings.end());
            if (state == 0) refused += (refused.empty() ? "" : ", ") + std::to_string(row);
        }
        EXPECT_EQ(Ledger(), ledger);
        const std::vector<std::string> boxes = BoxTexts();
        // The write that failed was the rows' query before the run began, which posts nothing, one of
        // PELDOR's, which told it, or the run's commit.
        const bool queryFailed = std::any_of(boxes.begin(), boxes.end(), [](const std::string& box) {
            return box.starts_with("Error | SQL statement qKshDocPrw failed");
        });
        // Any of these three signs means the failure was reached in this pass. Without one the run
        // had fewer writes than the number tried, and the loop ends.
        failed =
            queryFailed || std::any_of(boxes.begin(), boxes.end(), [](const std::string& box) {
                return box.starts_with("Главная книга | ") || box.find("Проводки не сохранены") != std::string::npos;
            });
        const std::vector<std::string> told = {
            "Проведение в главную книгу | Не проведены строки документа: " + refused,
            "Проведение в главную книгу | Проводки не сохранены: ни один документ не проведен."};
        // When the query fails the run has no rows to name, so only the states are checked.
        // Otherwise one of the two messages must appear in full, with exactly the rows left out.
        if (queryFailed) {
            EXPECT_EQ(refused, "1, 2");
        } else if (!refused.empty()) {
            EXPECT_NE(std::find_first_of(boxes.begin(), boxes.end(), told.begin(), told.end()), boxes.end()) << refused;
        }
    }
    // Passes only if the loop ended on a run without a failure; stopping at the limit leaves the
    // flag true.
    EXPECT_FALSE(failed);
}

// A certificate without a comment is described in Ukrainian while the user works in Russian; the
// editor's regeneration fills the site fields though no run filled them since start-up.
TEST_F(PostingTest, ARowPostedInTheEditorIsStoredWithItsCommentAndSiteFields) {
    host::AddStoragePlace(6, kChangePlace, 0x10);
    Postings().ScriptEditor({1});
    Answer({maltorn::kAnswerYes});
    EXPECT_EQ(Call<routines::f_PostRow_>(uint8_t{1}, uint8_t{0}, int64_t{51}), 1);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Проведение в главную книгу | Провести строку в главную книгу?"}));
    EXPECT_EQ(CallsOf("PELDOR.f_Entry_EditOpr_"),
              std::vector<std::string>{"PELDOR.f_Entry_EditOpr_(3, 336, \"12\", 54422, 0, 0, null, pSumDoc, \"Довідка "
                                       "про зміни до розпису від 05.03.2026 №12\", 6, ptr, ptr, 700, 51)"});
    EXPECT_EQ(Postings().DocState(336, kCertificate, 51), 2);
    ASSERT_FALSE(Postings().generation().Sets(336, 51).empty());
    // The last set is the one the editor generated. A zero sum stays in the set as
    // KSH_SUM1=0.000000, though it gives no posting elsewhere.
    EXPECT_EQ(Postings().generation().Sets(336, 51).back().fields,
              (std::vector<std::string>{"KSH_SUMY=30.000000", "KSH_SUM1=0.000000", "KSH_ORGNM=Школа", "KSH_ORGSTE=S01",
                                        "KSH_CDSTE=S03", "KSH_SRK=4"}));
    const auto& saved = Postings().savedParams();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(Block(saved->record), "336/51/700/60");
    // The editor's block has 1 January 2026, while a run over the same certificate stores its own
    // date, 5 March.
    EXPECT_EQ(static_cast<int>(saved->record.date), static_cast<int>(values::MakeDate(1, 1, 2026)));
    EXPECT_EQ(Host().systemInfo().site, kUserSite);
    // Posted, the row opens in the editor to be viewed, without a question.
    const size_t shown = Boxes().size();
    // No answer is queued this time, since the row's state 1 has to lead straight to the editor.
    Postings().ScriptEditor({1});
    EXPECT_EQ(Call<routines::f_PostRow_>(uint8_t{1}, uint8_t{1}, int64_t{51}), 1);
    EXPECT_EQ(Boxes().size(), shown);
    ASSERT_TRUE(Postings().lastEditorCall().has_value());
    EXPECT_EQ(Postings().lastEditorCall()->mode, 0u);
}

// A document counts as posted by an organisation of a posted row: at the station's site, or at any
// site for the organisations of the site and the sites below it.
TEST_F(PostingTest, APostedRowsOrganisationIsFoundBySiteMode) {
    // The certificate's row has a posting at site 1 with Srd_Stt 0 and one at site 3 with Srd_Stt
    // 1. The second must not count: otherwise the single-site case for the certificate would find
    // 7 instead of 0.
    Database().Execute(
        "INSERT INTO SrdPrw (Srd_CdDoc, Srd_DocRcd, Srd_Cdopr, Srd_Stt, Srd_CdSte, Prw_Sm) VALUES"
        " (338, 900, 1, 0, 3, 100), (336, 700, 51, 0, 1, 30), (336, 700, 51, 1, 3, 30);"
        "INSERT INTO SteParm (SteParm_Id, SteParm_Val, Dalpin_Rcd) VALUES ('Central_Manag', '1', 3)");
    const struct Case {
        const char* name;
        uint32_t multiSite;
        // 120 equals the module's myNetCd from SetUp and makes the station the top level, which
        // looks at its own site only. With 99 it is below the top, and the posting at site 1, a
        // child of site 3, is found.
        int32_t topLevel;
        uint8_t change;
        int32_t found;
    } cases[] = {
        {"single site, posted there", 0, 120, 0, 7},
        {"single site, posted at another", 0, 120, 1, 0},
        {"central, below the top level", 1, 99, 1, 7},
        {"central, the top level", 1, 120, 1, 0},
        {"central, the top level, posted at the site", 1, 120, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The search only reads, so the cases can share one database and need no new SetUp.
        Host().systemInfo().multiSite = c.multiSite;
        EXPECT_EQ(Call<routines::f_FindPostedOrg_>(c.change, c.change != 0 ? kCertificate : kEstimate, c.topLevel),
                  c.found);
    }
}

// The list shows an estimate with a row posted by one of its organisations in style 516, any other
// in the plain style.
TEST_F(PostingTest, APostedEstimatesRowIsStyled) {
    // The transcript prints this handle in decimal, as 150994964.
    constexpr uint32_t kEstimateGrid = 0x9000014;
    Database().Execute(
        "INSERT INTO SrdPrw (Srd_CdDoc, Srd_DocRcd, Srd_Cdopr, Srd_Stt, Srd_CdSte, Prw_Sm) VALUES (338, 900, 1, 0, 3,"
        " 100)");
    Host().systemInfo().multiSite = 0;
    const struct Case {
        const char* name;
        int32_t estimate;
        const char* style;
    } cases[] = {
        {"posted", kEstimate, "KAVUNE.s_SetRecordStyle_(0, 150994964, 516)"},
        {"not posted", kEstimate + 1, "KAVUNE.s_SetRecordStyle_(0, 150994964, 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the calls of the case before, so that exactly one style call is expected each
        // time.
        Host().transcript().Clear();
        EXPECT_EQ(Call<routines::f_StylePostedRow_>(kEstimateGrid, c.estimate, int32_t{120}), 1);
        // The plain style 0 is set explicitly for an estimate that is not posted, rather than the
        // call being left out.
        EXPECT_EQ(CallsOf("KAVUNE.s_SetRecordStyle_("), std::vector<std::string>{c.style});
    }
}

}  // namespace
}  // namespace velta::test
