/*
 * Walks the stored commitments of an org unit in date order and answers single questions about a
 * commitment given by id. The walk keeps only the unit, the end date and the last id in g_walk and
 * finds its place in RubRec again at each step, so f_Ub_GetFirst_ has to come before f_Ub_GetNext_
 * and one walk runs at a time. The getters of a row's own values go through ReadRubRecRow, which
 * overwrites the shared g_rubRec fields; the group flag looks the row up in the table itself,
 * under a saved state.
 */
#include "commitment_iterators.h"

#include <vector>

#include "obligation_tables.h"
#include "result_field.h"
#include "row_reader.h"
#include "statements.h"
#include "table_walk.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::keltrin {

namespace {

namespace ob = obligations;

rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;

// The walk over the commitments of an org unit.
struct CommitmentWalk {
    int32_t commitment;
    int16_t orgUnit;
    // Last date taken, inclusive; when the caller gives 0, f_Ub_GetFirst_ stores the value of
    // s_GetSrvDateTime_(0) instead.
    uint16_t to;
} g_walk;

constexpr uint32_t kByOrgUnitAndDate = 7;  // RubRec_RcdOU, RubRec_DtRub
constexpr uint32_t kById = 2;              // RubRec_Rcd

// The reader's result fields, in the order of its columns.
std::span<MeroFD* const> RowFields() {
    static const std::vector<MeroFD*> fields =
        FieldsNamed(ob::g_rubRecTable,
                    {"RubRec_Rcd",    "RubRec_DRcd",  "RubRec_DcTpNum", "RubRec_DcRcd", "RubRec_DtRub",  "RubRec_RcdOU",
                     "RubRec_OpRcd",  "RubRec_DcCd",  "RubRec_KAgNm",   "RubRec_Grp",   "RubRec_DcDate", "RubRec_DcSm",
                     "RubRec_KAgRcd", "RubRec_KAgEg", "RubRec_CellX",   "RubRec_CellY", "RubRec_Predm",  "RubRec_Other",
                     "RubRec_Vc",     "RubRec_DtD",   "RubRec_DtDBg",   "RubRec_GrpHd", "RubRec_FlgCls", "RubRec_Err",
                     "RubRec_CdDoc",  "RubRec_RcdTo"});
    return fields;
}

// RubRec_Rcd must stay first in the list, because this field also carries the id into the
// statements.
MeroFD* RcdField() { return RowFields()[0]; }

// The row after the current one of index 7, when it belongs to the walk's org unit and range.
int32_t FollowingInRange(uint16_t from) {
    if (rt::XNext(&ob::g_rubRecTable) == 0) return 0;
    const ob::RubRecRecord& row = ob::g_rubRec;
    // The index runs on into other org units, so the unit is checked as well as the dates. With
    // from 100 and to 90 no date passes both tests, and the answer is 0.
    return row.rcdOu == g_walk.orgUnit && row.dtRub >= from && row.dtRub <= g_walk.to ? row.rcd : 0;
}

}  // namespace

int32_t CurrentCommitment() { return g_walk.commitment; }

int32_t f_Ub_GetFirst_(int16_t orgUnit, uint16_t from, uint16_t to) {
    if (orgUnit == 0 || from == 0) return 0;
    g_walk.orgUnit = orgUnit;
    g_walk.to = to != 0 ? to : maltorn::s_GetSrvDateTime_(0);
    rt::ScopeState state(&ob::g_rubRecTable);
    SelectUnrestricted(&ob::g_rubRecTable, kByOrgUnitAndDate);
    ob::g_rubRec.rcdOu = orgUnit;
    ob::g_rubRec.dtRub = from;
    // An exact hit on the start date counts only inside the range: an inverted range has none.
    if (from <= g_walk.to && rt::XGetKey(&ob::g_rubRecTable, __FILE_NAME__, __LINE__) != 0)
        g_walk.commitment = ob::g_rubRec.rcd;
    else
        g_walk.commitment = FollowingInRange(from);
    return g_walk.commitment;
}

int32_t f_Ub_GetNext_() {
    if (g_walk.orgUnit == 0 || g_walk.to == 0 || g_walk.commitment == 0) return 0;
    rt::ScopeState state(&ob::g_rubRecTable);
    SelectUnrestricted(&ob::g_rubRecTable, kById);
    ob::g_rubRec.rcd = g_walk.commitment;
    // A commitment deleted since the last step ends the walk, and the stored 0 keeps later calls
    // at 0 until f_Ub_GetFirst_ finds a row again.
    if (rt::XGetKey(&ob::g_rubRecTable, __FILE_NAME__, __LINE__) == 0) return g_walk.commitment = 0;
    // The id only finds the row again; the step itself must follow unit and date. The walk moves
    // forward from the start date, so 0 is enough as the lower bound.
    rt::XSelectIndex(&ob::g_rubRecTable, kByOrgUnitAndDate);
    return g_walk.commitment = FollowingInRange(0);
}

bool ReadRubRecRow(int32_t commitment) {
    // The id goes in through the same buffer the row comes back to, so a caller must copy any
    // g_rubRec values it still needs before calling.
    ob::g_rubRec.rcd = commitment;
    return ReadOneRow(sql::kCommitmentRow, RcdField(), RowFields());
}

int32_t f_Ub_GetKAgId_(int32_t commitment) { return ReadRubRecRow(commitment) ? ob::g_rubRec.kAgRcd : 0; }
uint16_t f_Ub_GetDcDate_(int32_t commitment) { return ReadRubRecRow(commitment) ? ob::g_rubRec.dcDate : 0; }
int32_t f_Ub_GetDcId_(int32_t commitment) { return ReadRubRecRow(commitment) ? ob::g_rubRec.dcRcd : 0; }
uint16_t f_Ub_GetUbDate_(int32_t commitment) { return ReadRubRecRow(commitment) ? ob::g_rubRec.dtRub : 0; }

uint8_t f_Ub_GetDcTpCd_(int32_t commitment) {
    // 255 keeps a missing commitment apart from a stored type of 0.
    constexpr uint8_t kNotFound = 255;
    return ReadRubRecRow(commitment) ? static_cast<uint8_t>(ob::g_rubRec.dcTpNum) : kNotFound;
}

const char* f_Ub_GetDcCd_(int32_t commitment) {
    // The returned text lives here until the next call, which empties it first; an unknown
    // commitment gives an empty string.
    static char code[TextBytes(100)];
    code[0] = '\0';
    if (ReadRubRecRow(commitment)) rt::XStrCopy(code, ob::g_rubRec.dcCd, 100);
    return code;
}

const char* f_Ub_GetPredm_(int32_t commitment) {
    static char subject[TextBytes(50)];
    subject[0] = '\0';
    if (ReadRubRecRow(commitment)) rt::XStrCopy(subject, ob::g_rubRec.predm, 50);
    return subject;
}

const char* f_Ub_GetOther_(int32_t commitment) {
    static char other[TextBytes(100)];
    other[0] = '\0';
    if (ReadRubRecRow(commitment)) rt::XStrCopy(other, ob::g_rubRec.other, 100);
    return other;
}

MeroFD* f_Ub_GetDcSm_(int32_t commitment) {
    static ResultField result("smRet", kTypeSum, 8, kSumDecimals);
    MeroFD* sum = result.Emptied();
    if (ReadRubRecRow(commitment)) f_GetValSm_(nullptr, sum, FieldOf(ob::g_rubRecTable, "RubRec_DcSm"));
    return sum;
}

int32_t f_Ub_GetRstNmr_(int32_t commitment) {
    static MeroFD* const number = FieldOf(ob::g_rubDTable, "RubD_Nmr");
    ob::g_rubRec.rcd = commitment;
    MeroFD* const fields[] = {number};
    // The id goes in through g_rubRec, but the statement's one column lands in g_rubD.
    return ReadOneRow(sql::kCommitmentDay, RcdField(), fields) ? ob::g_rubD.nmr : 0;
}

uint8_t f_UB_GetGrpFlag_(int32_t commitment) {
    enum : uint8_t { kNotFound = 0, kMember = 1, kHead = 2, kAlone = 4 };
    rt::ScopeState state(&ob::g_rubRecTable);
    SelectUnrestricted(&ob::g_rubRecTable, kById);
    ob::g_rubRec.rcd = commitment;
    if (rt::XGetKey(&ob::g_rubRecTable, __FILE_NAME__, __LINE__) == 0) return kNotFound;
    // The head test comes first: grpHd 1 with grp 5 gives 2, grpHd 0 with grp 5 gives 1, and both
    // 0 give 4.
    if (ob::g_rubRec.grpHd != 0) return kHead;
    return ob::g_rubRec.grp != 0 ? kMember : kAlone;
}

}  // namespace velta::keltrin
