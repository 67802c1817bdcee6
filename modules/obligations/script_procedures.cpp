/*
 * Publishes the obligations library to the script language: a table pairs script names with small
 * functions and the type codes of their arguments and answers. A script call arrives as untyped
 * cells; the function narrows them to the procedure's parameter types, calls through an import
 * proxy and packs the answer into one cell. Cards and 8-byte analytic answers travel through two
 * shared fields, so each field holds only its latest value. RubFunEntries turns the table into
 * dictionary descriptors on first use and afterwards hands out pointers to the same ones.
 */
#include "script_procedures.h"

#include "obligation_functions/exports.h"
#include "velta/values.h"

namespace velta::obligations {

namespace {

namespace keltrin = decl::keltrin;

// Backs the First and Next entries of FB_Anl_ and UB_Anl_, whose answers are 8 bytes wide while a
// cell has the width of a pointer.
int64_t g_resultValue;
MeroFD g_resultField = DataField("gRet", &g_resultValue, kTypeSum, 8, 0);
int64_t g_cardValue;
MeroFD g_cardField = DataField("gI8Val", &g_cardValue, kTypeSum, 8, 0);

// One proxy exists per procedure declaration, so entries that call the same procedure, such as
// FB_GetBnkDcDAT and FB_GetBnkDcNUM, share it.
template <class Decl>
rt::Proxy<Decl> g_proxy;

// Keeps the low 32 bits and reads them as signed: a cell of 0xFFFFFFFF gives -1 whatever the
// pointer width. ScriptCell widens answers through the unsigned type, so a 32-bit number sent out
// as a cell comes back unchanged.
int32_t Id(uintptr_t cell) { return static_cast<int32_t>(static_cast<uint32_t>(cell)); }
uint16_t Day(uintptr_t cell) { return static_cast<uint16_t>(cell); }
MeroFD* Field(uintptr_t cell) { return reinterpret_cast<MeroFD*>(cell); }

// The card the script gives as a field, through "gI8Val"; no field gives 0.
int64_t Card(uintptr_t cell) {
    // Cleared before the test, because the cell still holds the card of the previous call and
    // would pass it on when no field is given.
    g_cardValue = 0;
    if (MeroFD* field = Field(cell)) rt::XFldAssign(&g_cardField, field);
    return g_cardValue;
}

// An 8-byte answer through "gRet"; an unresolved procedure answers 0.
uintptr_t Through(int64_t answer) {
    // The script receives the address of the shared field, not the number, so the next answer
    // through here replaces this one; a walk with FB_Anl_First and FB_Anl_Next has to use or copy
    // each value before asking for another.
    g_resultValue = answer;
    return reinterpret_cast<uintptr_t>(&g_resultField);
}

// Argument types are deduced from the call, so the casts in the table decide what the proxy is
// given: uint8_t{1} arrives as a byte, a plain 1 as an int.
template <class Decl, class... A>
auto Call(A... args) {
    return g_proxy<Decl>(args...);
}

using A = const uintptr_t*;
// Each code has to match how the function reads the cell, which the compiler does not check: kN
// goes with Id, kD with Day, kF with Field or Card.
constexpr uint8_t kB = kScriptByte, kT = kScriptText, kD = kScriptDate, kW = kScriptWord, kN = kScriptDword,
                  kF = kScriptField;

// Type codes stand in the order of the cells, and the unfilled rest of the 15 bytes is zero, which
// ends the list; {} therefore means no arguments. The template argument, not the second string,
// selects the procedure, so change both together. Some entries differ only in the constants they
// pass: FB_GRPANLSM gives its third argument as the fourth parameter with 0 as the third, and
// FB_GRPARTSM does the reverse. The Next entries pass nothing that names a document, so they rely
// on the matching First call.
constexpr ScriptProcedure kProcedures[] = {
    {"FB_AddKEKV",
     "f_FB_AddKEKV_",
     +[](A a) {
         return ScriptCell(Call<keltrin::f_FB_AddKEKV_>(Id(a[0]), Field(a[1]), Id(a[2]), Field(a[3]), Field(a[4])));
     },
     {kN, kF, kN, kF, kF},
     kB},
    {"FB_Anl_First", "FB_Anl_First_", +[](A a) { return Through(Call<keltrin::FB_Anl_First_>(Id(a[0]))); }, {kN}, kF},
    {"FB_Anl_GetSm",
     "FB_Anl_GetSm_",
     +[](A a) { return ScriptCell(Call<keltrin::FB_Anl_GetSm_>(Id(a[0]), Card(a[1]))); },
     {kN, kF},
     kF},
    {"FB_Anl_Next", "FB_Anl_Next_", +[](A) { return Through(Call<keltrin::FB_Anl_Next_>()); }, {}, kF},
    {"FB_Anl_SetSm",
     "FB_Anl_SetSm_",
     +[](A a) { return ScriptCell(Call<keltrin::FB_Anl_SetSm_>(Id(a[0]), Card(a[1]), Field(a[2]))); },
     {kN, kF, kF},
     kB},
    {"FB_GetBnkDcDAT",
     "f_FB_GetBnkDocInfo_",
     +[](A a) { return ScriptCell(Call<keltrin::f_FB_GetBnkDocInfo_>(Id(a[0]), uint8_t{2})); },
     {kN},
     kF},
    {"FB_GetBnkDcNUM",
     "f_FB_GetBnkDocInfo_",
     +[](A a) { return ScriptCell(Call<keltrin::f_FB_GetBnkDocInfo_>(Id(a[0]), uint8_t{1})); },
     {kN},
     kF},
    {"FB_GetFbDate",
     "f_Fb_GetFbDate_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Fb_GetFbDate_>(Id(a[0]))); },
     {kN},
     kD},
    {"FB_GetFirst", "FB_GetFirst_", +[](A) { return ScriptCell(Call<keltrin::FB_GetFirst_>()); }, {}, kN},
    {"FB_GetFstKEKV",
     "f_Fb_GetFirstKEKV_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Fb_GetFirstKEKV_>(Id(a[0]))); },
     {kN},
     kN},
    {"FB_GetKAgId",
     "f_Fb_GetKAgId_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Fb_GetKAgId_>(Id(a[0]))); },
     {kN},
     kN},
    {"FB_GetKEKVCd",
     "FB_GetKEKVCd_",
     +[](A a) { return ScriptCell(Call<keltrin::FB_GetKEKVCd_>(Id(a[0]))); },
     {kN},
     kT},
    {"FB_GetKEKVNpp",
     "FB_GetKEKVNpp_",
     +[](A a) { return ScriptCell(Call<keltrin::FB_GetKEKVNpp_>(Id(a[0]))); },
     {kN},
     kW},
    {"FB_GetKEKVSm",
     "f_Fb_GetKEKVSm_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Fb_GetKEKVSm_>(0, Field(a[0]))); },
     {kF},
     kF},
    {"FB_GetKEKVSmEx",
     "f_Fb_GetKEKVSm_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Fb_GetKEKVSm_>(Id(a[0]), Field(a[1]))); },
     {kN, kF},
     kF},
    {"FB_GetKEKVSmOp",
     "f_Fb_GetKEKVSmOpl_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Fb_GetKEKVSmOpl_>(Id(a[0]))); },
     {kN},
     kF},
    {"FB_GetNext", "f_Fb_GetNext_", +[](A) { return ScriptCell(Call<keltrin::f_Fb_GetNext_>()); }, {}, kN},
    {"FB_GetNxtKEKV", "f_Fb_GetNextKEKV_", +[](A) { return ScriptCell(Call<keltrin::f_Fb_GetNextKEKV_>()); }, {}, kN},
    {"FB_GETREGDATE",
     "f_Fb_GetFbRegDat_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Fb_GetFbRegDat_>(Id(a[0]))); },
     {kN},
     kD},
    {"FB_GETREGNUM",
     "f_Fb_GetFbRegNum_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Fb_GetFbRegNum_>(Id(a[0]))); },
     {kN},
     kT},
    {"FB_GETRSTNMR",
     "f_Fb_GetRstNmr_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Fb_GetRstNmr_>(Id(a[0]))); },
     {kN},
     kN},
    {"FB_GetUbId", "f_Fb_GetUbID_", +[](A a) { return ScriptCell(Call<keltrin::f_Fb_GetUbID_>(Id(a[0]))); }, {kN}, kN},
    {"FB_GRPANLSM",
     "f_Fb_Grp_GetSm_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Fb_Grp_GetSm_>(Id(a[0]), Id(a[1]), 0, Id(a[2]))); },
     {kN, kN, kN},
     kF},
    {"FB_GRPARTSM",
     "f_Fb_Grp_GetSm_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Fb_Grp_GetSm_>(Id(a[0]), Id(a[1]), Id(a[2]), 0)); },
     {kN, kN, kN},
     kF},
    {"FB_GRPBNKFIRST",
     "f_Fb_Grp_GetBnk_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Fb_Grp_GetBnk_>(Id(a[0]), uint8_t{1})); },
     {kN},
     kN},
    {"FB_GRPBNKNEXT",
     "f_Fb_Grp_GetBnk_",
     +[](A) { return ScriptCell(Call<keltrin::f_Fb_Grp_GetBnk_>(0, uint8_t{0})); },
     {},
     kN},
    {"FB_GRPFINFIRST",
     "f_Fb_Grp_GetFin_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Fb_Grp_GetFin_>(Id(a[0]), uint8_t{1})); },
     {kN},
     kN},
    {"FB_GRPFINNEXT",
     "f_Fb_Grp_GetFin_",
     +[](A) { return ScriptCell(Call<keltrin::f_Fb_Grp_GetFin_>(0, uint8_t{0})); },
     {},
     kN},
    {"FB_IsMarkedIdF",
     "FB_IsMarkedIdF_",
     +[](A a) { return ScriptCell(Call<keltrin::FB_IsMarkedIdF_>(Id(a[0]))); },
     {kN},
     kB},
    {"UB_AddKEKV",
     "f_UB_AddKEKV_",
     +[](A a) {
         // Unlike in FB_AddKEKV, the third cell is narrowed to a byte, and its type code is kB
         // instead of kN.
         return ScriptCell(
             Call<keltrin::f_UB_AddKEKV_>(Id(a[0]), Field(a[1]), static_cast<uint8_t>(a[2]), Field(a[3]), Field(a[4])));
     },
     {kN, kF, kB, kF, kF},
     kB},
    {"UB_Anl_First", "UB_Anl_First_", +[](A a) { return Through(Call<keltrin::UB_Anl_First_>(Id(a[0]))); }, {kN}, kF},
    {"UB_Anl_GetSm",
     "UB_Anl_GetSm_",
     +[](A a) { return ScriptCell(Call<keltrin::UB_Anl_GetSm_>(Id(a[0]), Card(a[1]))); },
     {kN, kF},
     kF},
    {"UB_Anl_Next", "UB_Anl_Next_", +[](A) { return Through(Call<keltrin::UB_Anl_Next_>()); }, {}, kF},
    {"UB_Anl_SetSm",
     "UB_Anl_SetSm_",
     +[](A a) { return ScriptCell(Call<keltrin::UB_Anl_SetSm_>(Id(a[0]), Card(a[1]), Field(a[2]))); },
     {kN, kF, kF},
     kB},
    {"UB_GetDcCd", "f_Ub_GetDcCd_", +[](A a) { return ScriptCell(Call<keltrin::f_Ub_GetDcCd_>(Id(a[0]))); }, {kN}, kT},
    {"UB_GetDcDate",
     "f_Ub_GetDcDate_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Ub_GetDcDate_>(Id(a[0]))); },
     {kN},
     kD},
    {"UB_GetDcId", "f_Ub_GetDcId_", +[](A a) { return ScriptCell(Call<keltrin::f_Ub_GetDcId_>(Id(a[0]))); }, {kN}, kN},
    {"UB_GetDcSm", "f_Ub_GetDcSm_", +[](A a) { return ScriptCell(Call<keltrin::f_Ub_GetDcSm_>(Id(a[0]))); }, {kN}, kF},
    {"UB_GetDcTpCd",
     "f_Ub_GetDcTpCd_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Ub_GetDcTpCd_>(Id(a[0]))); },
     {kN},
     kB},
    {"UB_GetFirst",
     "f_Ub_GetFirst_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Ub_GetFirst_>(static_cast<int16_t>(a[0]), Day(a[1]), Day(a[2]))); },
     {kW, kD, kD},
     kN},
    {"UB_GetFstKEKV",
     "f_Ub_GetFirstKEKV_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Ub_GetFirstKEKV_>(Id(a[0]), uint8_t{0})); },
     {kN},
     kF},
    {"UB_GetFstKEKVs",
     "f_Ub_GetFirstKEKV_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Ub_GetFirstKEKV_>(Id(a[0]), uint8_t{1})); },
     {kN},
     kF},
    {"UB_GetGrpFlg",
     "f_UB_GetGrpFlag_",
     +[](A a) { return ScriptCell(Call<keltrin::f_UB_GetGrpFlag_>(Id(a[0]))); },
     {kN},
     kB},
    {"UB_GetKAgId",
     "f_Ub_GetKAgId_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Ub_GetKAgId_>(Id(a[0]))); },
     {kN},
     kN},
    {"UB_GetKEKVCd",
     "f_Ub_GetKEKVCd_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Ub_GetKEKVCd_>(Id(a[0]))); },
     {kN},
     kT},
    {"UB_GetKEKVNpp",
     "f_Ub_GetKEKVNpp_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Ub_GetKEKVNpp_>(Id(a[0]))); },
     {kN},
     kW},
    {"UB_GetKEKVSm",
     "f_Ub_GetKEKVSm_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Ub_GetKEKVSm_>(0, Field(a[0]))); },
     {kF},
     kF},
    {"UB_GetKEKVSmEx",
     "f_Ub_GetKEKVSm_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Ub_GetKEKVSm_>(Id(a[0]), Field(a[1]))); },
     {kN, kF},
     kF},
    {"UB_GetNext", "f_Ub_GetNext_", +[](A) { return ScriptCell(Call<keltrin::f_Ub_GetNext_>()); }, {}, kN},
    {"UB_GetNxtKEKV",
     "f_Ub_GetNextKEKV_",
     +[](A) { return ScriptCell(Call<keltrin::f_Ub_GetNextKEKV_>(uint8_t{0})); },
     {},
     kF},
    {"UB_GetNxtKEKVs",
     "f_Ub_GetNextKEKV_",
     +[](A) { return ScriptCell(Call<keltrin::f_Ub_GetNextKEKV_>(uint8_t{1})); },
     {},
     kF},
    {"UB_GetOther",
     "f_Ub_GetOther_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Ub_GetOther_>(Id(a[0]))); },
     {kN},
     kT},
    {"UB_GetPredm",
     "f_Ub_GetPredm_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Ub_GetPredm_>(Id(a[0]))); },
     {kN},
     kT},
    {"UB_GetRegKDt",
     "f_UB_GetRegInfo_",
     +[](A a) { return ScriptCell(Call<keltrin::f_UB_GetRegInfo_>(Id(a[0]), uint8_t{1})); },
     {kN},
     kF},
    {"UB_GetRegKNm",
     "f_UB_GetRegInfo_",
     +[](A a) { return ScriptCell(Call<keltrin::f_UB_GetRegInfo_>(Id(a[0]), uint8_t{0})); },
     {kN},
     kF},
    {"UB_GETRSTNMR",
     "f_Ub_GetRstNmr_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Ub_GetRstNmr_>(Id(a[0]))); },
     {kN},
     kN},
    {"UB_GetUbDate",
     "f_Ub_GetUbDate_",
     +[](A a) { return ScriptCell(Call<keltrin::f_Ub_GetUbDate_>(Id(a[0]))); },
     {kN},
     kD},
    {"UB_IsMarkedId",
     "UB_IsMarkedId_",
     +[](A a) { return ScriptCell(Call<keltrin::UB_IsMarkedId_>(Id(a[0]))); },
     {kN},
     kB},
    {"UB_IsMarkedIdR",
     "UB_IsMarkedIdR_",
     +[](A a) { return ScriptCell(Call<keltrin::UB_IsMarkedIdR_>(Id(a[0]))); },
     {kN},
     kB},
};
// Adding or removing an entry stops the build until this count is changed too; names and type
// lists are not checked.
static_assert(std::size(kProcedures) == 59);

}  // namespace

std::vector<FdHead*> RubFunEntries() {
    // Filled once and never resized, because the returned entries point at its elements and growth
    // could move them. The pointer list below is new on each call, so a caller may extend its own
    // copy.
    static std::vector<MeroFD> descriptors = [] {
        std::vector<MeroFD> made;
        for (const ScriptProcedure& entry : kProcedures) made.push_back(ProcedureDescriptor(entry));
        return made;
    }();
    std::vector<FdHead*> entries;
    for (MeroFD& fd : descriptors) entries.push_back(&fd);
    return entries;
}

// The entry must outlive the descriptor, since its argument list is handed over as an address. The
// entries of kProcedures do, being static; one built in a local variable would not.
MeroFD ProcedureDescriptor(const ScriptProcedure& entry) {
    MeroFD fd;
    fd.name = entry.name;
    fd.kind = kFdProcedure;
    fd.procedure = reinterpret_cast<void*>(entry.call);
    fd.arguments = entry.arguments;
    fd.result = entry.result;
    return fd;
}

// Gives out the shared field itself, so its value is the card of the latest Card call, or 0 before
// the first.
MeroFD* ScriptCardField() { return &g_cardField; }

}  // namespace velta::obligations
