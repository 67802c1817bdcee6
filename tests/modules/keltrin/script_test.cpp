// "_RUB_FUN": the library's procedures as the script language calls them.
#include <string>
#include <vector>

#include "keltrin_fixture.h"
#include "script_procedures.h"

namespace velta::test {
namespace {

// Script procedures are found by name in the platform's dictionaries and called through their
// stored pointer, the way the script language reaches them. A table of entries pins each one's
// argument types, result type and the Keltrin export behind it. The fixture's two helpers turn a
// name and a list of machine words into such a call and return either the raw word or the field it
// points to. The remaining tests use them to check variants that share one export and card numbers
// wider than 32 bits.
struct Entry {
    const char* name;
    // The Keltrin export that the entry's call must resolve. Several entries may name the same
    // one.
    const char* procedure;
    // Type codes of the arguments the script passes, without the closing zero, which the test
    // appends before comparing.
    std::vector<uint8_t> arguments;
    uint8_t result;
};

// Arguments that an entry fixes itself are not listed. FB_GetBnkDcDAT and FB_GetBnkDcNUM both show
// one argument, although the export behind them also takes a mode.
const Entry kEntries[] = {
    {"FB_AddKEKV", "f_FB_AddKEKV_", {10, 12, 10, 12, 12}, 3},
    {"FB_Anl_First", "FB_Anl_First_", {10}, 12},
    {"FB_Anl_GetSm", "FB_Anl_GetSm_", {10, 12}, 12},
    {"FB_Anl_Next", "FB_Anl_Next_", {}, 12},
    {"FB_Anl_SetSm", "FB_Anl_SetSm_", {10, 12, 12}, 3},
    {"FB_GetBnkDcDAT", "f_FB_GetBnkDocInfo_", {10}, 12},
    {"FB_GetBnkDcNUM", "f_FB_GetBnkDocInfo_", {10}, 12},
    {"FB_GetFbDate", "f_Fb_GetFbDate_", {10}, 7},
    {"FB_GetFirst", "FB_GetFirst_", {}, 10},
    {"FB_GetFstKEKV", "f_Fb_GetFirstKEKV_", {10}, 10},
    {"FB_GetKAgId", "f_Fb_GetKAgId_", {10}, 10},
    {"FB_GetKEKVCd", "FB_GetKEKVCd_", {10}, 4},
    {"FB_GetKEKVNpp", "FB_GetKEKVNpp_", {10}, 9},
    {"FB_GetKEKVSm", "f_Fb_GetKEKVSm_", {12}, 12},
    {"FB_GetKEKVSmEx", "f_Fb_GetKEKVSm_", {10, 12}, 12},
    {"FB_GetKEKVSmOp", "f_Fb_GetKEKVSmOpl_", {10}, 12},
    {"FB_GetNext", "f_Fb_GetNext_", {}, 10},
    {"FB_GetNxtKEKV", "f_Fb_GetNextKEKV_", {}, 10},
    {"FB_GETREGDATE", "f_Fb_GetFbRegDat_", {10}, 7},
    {"FB_GETREGNUM", "f_Fb_GetFbRegNum_", {10}, 4},
    {"FB_GETRSTNMR", "f_Fb_GetRstNmr_", {10}, 10},
    {"FB_GetUbId", "f_Fb_GetUbID_", {10}, 10},
    {"FB_GRPANLSM", "f_Fb_Grp_GetSm_", {10, 10, 10}, 12},
    {"FB_GRPARTSM", "f_Fb_Grp_GetSm_", {10, 10, 10}, 12},
    {"FB_GRPBNKFIRST", "f_Fb_Grp_GetBnk_", {10}, 10},
    {"FB_GRPBNKNEXT", "f_Fb_Grp_GetBnk_", {}, 10},
    {"FB_GRPFINFIRST", "f_Fb_Grp_GetFin_", {10}, 10},
    {"FB_GRPFINNEXT", "f_Fb_Grp_GetFin_", {}, 10},
    {"FB_IsMarkedIdF", "FB_IsMarkedIdF_", {10}, 3},
    {"UB_AddKEKV", "f_UB_AddKEKV_", {10, 12, 3, 12, 12}, 3},
    {"UB_Anl_First", "UB_Anl_First_", {10}, 12},
    {"UB_Anl_GetSm", "UB_Anl_GetSm_", {10, 12}, 12},
    {"UB_Anl_Next", "UB_Anl_Next_", {}, 12},
    {"UB_Anl_SetSm", "UB_Anl_SetSm_", {10, 12, 12}, 3},
    {"UB_GetDcCd", "f_Ub_GetDcCd_", {10}, 4},
    {"UB_GetDcDate", "f_Ub_GetDcDate_", {10}, 7},
    {"UB_GetDcId", "f_Ub_GetDcId_", {10}, 10},
    {"UB_GetDcSm", "f_Ub_GetDcSm_", {10}, 12},
    {"UB_GetDcTpCd", "f_Ub_GetDcTpCd_", {10}, 3},
    {"UB_GetFirst", "f_Ub_GetFirst_", {9, 7, 7}, 10},
    {"UB_GetFstKEKV", "f_Ub_GetFirstKEKV_", {10}, 12},
    {"UB_GetFstKEKVs", "f_Ub_GetFirstKEKV_", {10}, 12},
    {"UB_GetGrpFlg", "f_UB_GetGrpFlag_", {10}, 3},
    {"UB_GetKAgId", "f_Ub_GetKAgId_", {10}, 10},
    {"UB_GetKEKVCd", "f_Ub_GetKEKVCd_", {10}, 4},
    {"UB_GetKEKVNpp", "f_Ub_GetKEKVNpp_", {10}, 9},
    {"UB_GetKEKVSm", "f_Ub_GetKEKVSm_", {12}, 12},
    {"UB_GetKEKVSmEx", "f_Ub_GetKEKVSm_", {10, 12}, 12},
    {"UB_GetNext", "f_Ub_GetNext_", {}, 10},
    {"UB_GetNxtKEKV", "f_Ub_GetNextKEKV_", {}, 12},
    {"UB_GetNxtKEKVs", "f_Ub_GetNextKEKV_", {}, 12},
    {"UB_GetOther", "f_Ub_GetOther_", {10}, 4},
    {"UB_GetPredm", "f_Ub_GetPredm_", {10}, 4},
    {"UB_GetRegKDt", "f_UB_GetRegInfo_", {10}, 12},
    {"UB_GetRegKNm", "f_UB_GetRegInfo_", {10}, 12},
    {"UB_GETRSTNMR", "f_Ub_GetRstNmr_", {10}, 10},
    {"UB_GetUbDate", "f_Ub_GetUbDate_", {10}, 7},
    {"UB_IsMarkedId", "UB_IsMarkedId_", {10}, 3},
    {"UB_IsMarkedIdR", "UB_IsMarkedIdR_", {10}, 3},
};

// The member Script declared here hides the Script() without arguments that the form tests use to
// queue window events.
class KeltrinScriptTest : public KeltrinTest {
protected:
    // The script's call of a dictionary procedure with the argument cells.
    uintptr_t Script(const char* name, std::vector<uintptr_t> arguments = {}) {
        const auto* fd = static_cast<const MeroFD*>(Host().platform().dictionaries().Find(name));
        EXPECT_NE(fd, nullptr) << name;
        // EXPECT_NE only records the failure and goes on, so this return keeps the missing entry
        // from being dereferenced.
        if (fd == nullptr) return 0;
        // Pads the list with zero cells up to six, so a procedure that reads an argument the test
        // did not give finds 0 instead of memory past the end.
        arguments.resize(6);
        return reinterpret_cast<obligations::ScriptCall>(fd->procedure)(arguments.data());
    }
    // Fits only procedures that answer a field. For one that answers a plain number, such as
    // UB_GetFirst, the number would be taken for an address.
    const MeroFD* ScriptField(const char* name, std::vector<uintptr_t> arguments = {}) {
        return reinterpret_cast<const MeroFD*>(Script(name, std::move(arguments)));
    }
};

// Each entry as the script sees it, and the procedure its call reaches.
TEST_F(KeltrinScriptTest, FiftyNineProceduresWithTheirTypesEachReachingItsProcedure) {
    StartKeltrin();
    ASSERT_EQ(std::size(kEntries), 59u);
    for (const Entry& entry : kEntries) {
        SCOPED_TRACE(entry.name);
        const auto* fd = static_cast<const MeroFD*>(Host().platform().dictionaries().Find(entry.name));
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->kind, kFdProcedure);
        // One element past the listed arguments is compared as well. For {10} the field must hold
        // 10, 0, so an additional argument in the dictionary is caught.
        EXPECT_EQ(std::vector<uint8_t>(fd->arguments, fd->arguments + entry.arguments.size() + 1), [&] {
            std::vector<uint8_t> ended = entry.arguments;
            ended.push_back(0);
            return ended;
        }());
        EXPECT_EQ(fd->result, entry.result);
        // Called with six zero cells and its answer ignored: the call is made only so that the
        // export gets resolved.
        Script(entry.name);
        // A count of 1 is also expected where an earlier entry has already reached the same
        // export, as with FB_GetBnkDcNUM after FB_GetBnkDcDAT.
        EXPECT_EQ(CountCalls(std::string("linker.resolve Keltrin.") + entry.procedure), 1u);
    }
}

// The fixed arguments choose the variant: number or date, id or code, register or open document.
TEST_F(KeltrinScriptTest, FixedArgumentsChooseTheVariant) {
    StartKeltrin();
    SeedRegister();
    Database().Execute(
        "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_DocNmr, BnkDoc_DocDat) VALUES (50, 'ПП-1', '2026-03-07');"
        "UPDATE RubKEKV SET RubKEK_RegNum = 'РН-5', RubKEK_RegDat = '2026-03-02' WHERE RubKEK_Rcd = 900");
    char code[] = "2240";
    MeroFD codeField = DataField("code", code, kTypeText, 4);
    // A field argument travels as its address in a cell, so codeField and the code buffer behind
    // it must outlive the calls that use key.
    const auto key = reinterpret_cast<uintptr_t>(&codeField);
    // The name of the returned field shows which variant was chosen, without depending on the
    // value in it.
    EXPECT_STREQ(ScriptField("FB_GetBnkDcNUM", {50})->name, "sBnkDocNum");
    EXPECT_STREQ(ScriptField("FB_GetBnkDcDAT", {50})->name, "sBnkDocDate");
    EXPECT_STREQ(ScriptField("UB_GetRegKNm", {900})->name, "pRegNum");
    EXPECT_STREQ(ScriptField("UB_GetRegKDt", {900})->name, "pRegDate");
    EXPECT_STREQ(ScriptField("UB_GetFstKEKV", {100})->name, "pRetUint");
    // UB_GetFstKEKVs starts the walk over the commitment's lines and UB_GetNxtKEKVs continues it,
    // so the order of these two calls matters. The first code is stored with a leading space.
    EXPECT_STREQ(static_cast<const char*>(ScriptField("UB_GetFstKEKVs", {100})->storage), " 2210");
    EXPECT_STREQ(static_cast<const char*>(ScriptField("UB_GetNxtKEKVs")->storage), "2240");
    EXPECT_EQ(*static_cast<const int64_t*>(ScriptField("FB_GetKEKVSmEx", {200, key})->storage), 50 * kMicro);
    EXPECT_EQ(*static_cast<const int64_t*>(ScriptField("FB_GetKEKVSm", {key})->storage), 0);  // no open document
    EXPECT_EQ(*static_cast<const int64_t*>(ScriptField("UB_GetKEKVSmEx", {100, key})->storage), 800 * kMicro);
    // The answer is the commitment's id itself, hence Script and not ScriptField. In org unit 5,
    // commitment 100 of 1 March is the earliest within the range.
    EXPECT_EQ(Script("UB_GetFirst", {5, Day(1, 3, 2026), Day(31, 3, 2026)}), 100u);
}

TEST_F(KeltrinScriptTest, CardIteratorsAnswerTheWholeCardThroughGRet) {
    StartKeltrin();
    // This is 4294967303. Cut to 32 bits it would become 7, so a narrowing anywhere on the way
    // changes the answer.
    constexpr int64_t kWideCard = (int64_t{1} << 32) + 7;
    // Commitment 100 gets the cards kWideCard and kWideCard + 2, and obligation 200 the one
    // between them, so an iterator that mixed up the two documents would answer a different card.
    Database().Execute("INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES (35, 100, " +
                       std::to_string(kWideCard) + ", 1), (35, 100, " + std::to_string(kWideCard + 2) +
                       ", 2), (311, 200, " + std::to_string(kWideCard + 1) + ", 3)");
    auto card = [](const MeroFD* field) { return *static_cast<const int64_t*>(field->storage); };
    const MeroFD* ret = ScriptField("UB_Anl_First", {100});
    EXPECT_STREQ(ret->name, "gRet");
    EXPECT_EQ(card(ret), kWideCard);
    EXPECT_EQ(card(ScriptField("FB_Anl_First", {200})), kWideCard + 1);
    // The card given as a field comes through "gI8Val" whole.
    int64_t wide = kWideCard;
    MeroFD cardField = DataField("card", &wide, kTypeSum, 8, 0);
    // The row of this card holds the sum 1, which is 1000000 in millionths. A shortened card would
    // match none of the seeded rows.
    EXPECT_EQ(card(ScriptField("UB_Anl_GetSm", {100, reinterpret_cast<uintptr_t>(&cardField)})), 1000000);
    // Unresolved, the next card would be kWideCard + 2: "gRet" holds 0 and is still answered.
    Host().linker().Unregister("Keltrin");
    // The dictionary entry can still be called once the module's exports are unregistered. The
    // answer must be a field holding 0, neither null nor the card left from the previous call.
    ret = ScriptField("UB_Anl_Next");
    ASSERT_NE(ret, nullptr);
    EXPECT_STREQ(ret->name, "gRet");
    EXPECT_EQ(card(ret), 0);
}

}  // namespace
}  // namespace velta::test
