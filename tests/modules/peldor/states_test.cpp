// The posting state of documents and of the rows of documents posted row by row: what commits,
// the document exchange and the scenario step leave, and what the state queries answer.
#include <functional>
#include <sstream>

#include "peldor_fixture.h"
#include "scenario.h"
#include "storage/catalogue.h"
#include "storage/write_faults.h"
#include "tables/base_service.h"

namespace velta::test {
namespace {

namespace peldor = decl::peldor;

constexpr int16_t kKind = 335;
constexpr int32_t kRecord = 9;

class StatesTest : public PeldorTest {
protected:
    // Opens an exchange on the header of kKind/kRecord; the row is read at each store or recall.
    int Open() {
        return Call<peldor::f_Entry_InitTermExchange_>(static_cast<const TableDescr*>(nullptr), &record_, &kind_, "",
                                                       &date_, static_cast<uint32_t*>(nullptr), 0,
                                                       static_cast<const ExchangeBlock*>(nullptr), 1, 1, &row_);
    }
    int End() {
        return Call<peldor::f_Entry_InitTermExchange_>(
            static_cast<const TableDescr*>(nullptr), static_cast<int32_t*>(nullptr), static_cast<int16_t*>(nullptr),
            static_cast<const char*>(nullptr), static_cast<uint16_t*>(nullptr), static_cast<uint32_t*>(nullptr), 0,
            static_cast<const ExchangeBlock*>(nullptr), 0, 0, static_cast<int32_t*>(nullptr));
    }
    // Stores the rows in one exchange, in order.
    void StoreRows(std::initializer_list<int32_t> rows) {
        ASSERT_EQ(Open(), 1);
        for (int32_t row : rows) {
            row_ = row;
            ASSERT_EQ(Call<peldor::f_Entry_LoadDoc_>(), 1);
        }
        ASSERT_EQ(End(), 1);
    }
    int Commit(int16_t kind, int32_t record, bool unload) {
        int64_t bookValue = 1;
        MeroFD book = DataField("lPlsBook", &bookValue, kTypeSum, 8);
        const uint32_t handle = Call<peldor::f_StartEntTrans_>(&book);
        const CEntDocTail tail(static_cast<uint32_t>(record), static_cast<uint16_t>(kind));
        if (unload)
            Call<peldor::f_Entry_UnloadDocTail_>(handle, tail, static_cast<UndoList*>(nullptr));
        else
            Call<peldor::f_Entry_LoadDocTail_>(handle, tail, static_cast<UndoList*>(nullptr));
        const int done = Call<peldor::f_CommitEntTrans_>(handle);
        Call<peldor::f_ReleaseEntTrans_>(handle);
        return done;
    }
    bool Step(const std::string& text) {
        std::istringstream in(text);
        return host::ScenarioRunner(Host()).Run(in);
    }
    // The state of rows 0, 5 and 6 of the document, as GetDocStt and GetDocSttEx answer.
    std::vector<int> States() {
        std::vector<int> states;
        for (int32_t row : {0, 5, 6}) {
            states.push_back(Call<peldor::f_Entry_GetDocStt_>(kKind, kRecord, row));
            states.push_back(Call<peldor::f_Entry_GetDocSttEx_>(kKind, kRecord, 30, 7, row));
        }
        return states;
    }

    int32_t record_ = kRecord;
    int16_t kind_ = kKind;
    int32_t row_ = 0;
    uint16_t date_ = 54400;
};

TEST_F(StatesTest, CommitsExchangesAndTheStepLeaveTheStatesTheQueriesAnswer) {
    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<int> states;  // rows 0, 5, 6: GetDocStt, GetDocSttEx
    };
    const Case cases[] = {
        {"nothing posted", [] {}, {0, 0, 0, 0, 0, 0}},
        {"a committed load", [this] { ASSERT_EQ(Commit(kKind, kRecord, false), 1); }, {2, 2, 0, 0, 0, 0}},
        {"a failed commit",
         [this] {
             Postings().FailCommits(1);
             ASSERT_EQ(Commit(kKind, kRecord, false), 0);
         },
         {0, 0, 0, 0, 0, 0}},
        {"a committed unload after a load",
         [this] {
             ASSERT_EQ(Commit(kKind, kRecord, false), 1);
             ASSERT_EQ(Commit(kKind, kRecord, true), 1);
         },
         {0, 0, 0, 0, 0, 0}},
        // The exchange reads the row at each store: one exchange stores rows 5 and 6.
        {"rows stored in one exchange",
         [this] {
             StoreRows({5, 6});
         },
         {0, 0, 2, 2, 2, 2}},
        {"a row recalled",
         [this] {
             StoreRows({5, 6});
             ASSERT_EQ(Open(), 1);
             ASSERT_EQ(Call<peldor::f_Entry_UnloadDoc_>(), 1);  // row 6, the one the exchange reads
             ASSERT_EQ(End(), 1);
         },
         {0, 0, 2, 2, 0, 0}},
        {"a row deleted",
         [this] {
             StoreRows({5, 6});
             ASSERT_EQ(Call<peldor::f_Entry_Delete_>(kKind, kRecord, 5), 1);
         },
         {0, 0, 0, 0, 2, 2}},
        {"the step", [this] { ASSERT_TRUE(Step("peldor state 335 9 1\n")); }, {1, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.run();
        EXPECT_EQ(States(), c.states);
    }
}

// A document whose write fails is left out of its transaction whole, answered 0 and told; the
// transaction's other documents commit.
TEST_F(StatesTest, ADocumentWhoseWriteFailsIsLeftOutAndTold) {
    int64_t bookValue = 1;
    MeroFD book = DataField("lPlsBook", &bookValue, kTypeSum, 8);
    const uint32_t handle = Call<peldor::f_StartEntTrans_>(&book);
    const CEntDocTail kept(8, kKind);
    const CEntDocTail refused(kRecord, kKind);
    EXPECT_EQ(Call<peldor::f_Entry_LoadDocTail_>(handle, kept, static_cast<UndoList*>(nullptr)), 1);
    storage::FailWriteAt(Host().tables().Catalogue().WorkConnection().Handle(), 1);
    EXPECT_EQ(Call<peldor::f_Entry_LoadDocTail_>(handle, refused, static_cast<UndoList*>(nullptr)), 0);
    storage::FailWriteAt(nullptr, 0);
    EXPECT_EQ(Call<peldor::f_CommitEntTrans_>(handle), 1);
    Call<peldor::f_ReleaseEntTrans_>(handle);
    EXPECT_EQ(Postings().DocState(kKind, 8), 2);
    EXPECT_EQ(Postings().DocState(kKind, kRecord), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "Главная книга | Документ не проведен (335/9): database or disk is full in: DELETE "
                              "FROM Srd WHERE Srd_CdDoc = ?1 AND Srd_DocRcd = ?2 AND Srd_Cdopr = ?3"});
}

// A refused call answers 0 and changes nothing; the calls it was told to answer first still ac
TEST_F(StatesTest, RefusedExchangeCallsAnswerZeroAndChangeNothing) {
    StoreRows({5, 6});
    Postings().exchange().Refuse("f_Entry_UnloadDoc_", 1);
    ASSERT_EQ(Open(), 1);
    row_ = 5;
    EXPECT_EQ(Call<peldor::f_Entry_UnloadDoc_>(), 1);
    row_ = 6;
    EXPECT_EQ(Call<peldor::f_Entry_UnloadDoc_>(), 0);
    EXPECT_EQ(End(), 1);
    Postings().exchange().Refuse("f_Entry_Delete_");
    EXPECT_EQ(Call<peldor::f_Entry_Delete_>(kKind, kRecord, 6), 0);
    Postings().exchange().Refuse("f_Entry_InitTermExchange_");
    EXPECT_EQ(Open(), 0);
    EXPECT_EQ(Call<peldor::f_Entry_LoadDoc_>(), 0);
    EXPECT_EQ(States(), (std::vector<int>{0, 0, 0, 0, 2, 2}));
}

// Without an open exchange there is no document to store or recall.
TEST_F(StatesTest, StoreAndRecallOutsideAnExchangeAnswerZero) {
    EXPECT_EQ(Call<peldor::f_Entry_LoadDoc_>(), 0);
    EXPECT_EQ(Call<peldor::f_Entry_UnloadDoc_>(), 0);
    EXPECT_EQ(End(), 0);
    StoreRows({5});
    EXPECT_EQ(Call<peldor::f_Entry_LoadDoc_>(), 0);
    EXPECT_EQ(States(), (std::vector<int>{0, 0, 2, 2, 0, 0}));
}

// A procedure PELDOR does not register is unresolved, and the posting modules' calls of it answer
// 0 as a refusal would: every procedure of the contract must be there.
TEST_F(StatesTest, EveryProcedureOfTheContractIsRegistered) {
    const char* const contract[] = {
        "f_StartEntTrans_",       "f_CommitEntTrans_",      "f_RollbackEntTrans_",    "f_ReleaseEntTrans_",
        "f_Entry_ClearPrwFull_",  "f_Entry_Link_",          "f_Entry_Trans_",         "f_Entry_GenPrw_",
        "f_Entry_EndUse_",        "f_Entry_Collapse_",      "f_Entry_GetDocStt_",     "f_Entry_GetDocSttEx_",
        "f_Entry_Load_",          "f_Entry_LoadMode_",      "f_Entry_EditOpr_",       "f_Entry_SaveParm_",
        "f_Entry_LoadDoc_",       "f_Entry_UnloadDoc_",     "f_Entry_Delete_",        "f_Entry_InitTermExchange_",
        "f_Entry_LoadDocTail_",   "f_Entry_UnloadDocTail_", "f_Entry_ShowTransHint_", "f_Entry_DelAllTO_",
        "f_EntryBuildXMLSrdStt_", "f_Entry_ProcPnl_",       "f_Entry_RstPrwEx_",
    };
    for (const char* name : contract) EXPECT_NE(Host().linker().Find("PELDOR", name), nullptr) << name;
}

TEST_F(StatesTest, TheStepRefusesWhatIsNotADocumentState) {
    const struct {
        const char* step;
        const char* failure;
    } cases[] = {
        {"peldor state 335 9",
         "step failed: peldor takes fail-commits N, state KIND RECORD S, template OPERATION "
         "FIELD... or editor ANSWER"},
        {"peldor editor yes", "step failed: not an answer: yes"},
        {"peldor state x 9 2", "step failed: not a document kind: x"},
        {"peldor state 65536 9 2", "step failed: not a document kind: 65536"},
        {"peldor state 335 -1 2", "step failed: not a record: -1"},
        {"peldor state 335 9 3", "step failed: not a posting state: 3"},
        {"peldor fail-commits -1", "step failed: not a count: -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        Host().transcript().Clear();
        EXPECT_FALSE(Step(std::string(c.step) + "\n"));
        const auto notes = Notes();
        EXPECT_NE(std::find(notes.begin(), notes.end(), c.failure), notes.end());
    }
    EXPECT_EQ(States(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace velta::test
