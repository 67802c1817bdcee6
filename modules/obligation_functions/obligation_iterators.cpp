/*
 * Walks the obligations of the commitment that CurrentCommitment names and the KEKV lines of one
 * obligation, and reads single values by id. A walk keeps ids, not a table position: each next
 * step finds the kept row again by id and moves on from there, under a ScopeState. A first call
 * must come before the next calls, and a result of 0 ends the walk. The walk state is shared by
 * the whole module, so a nested walk of the same kind would replace the outer one.
 */
#include "obligation_iterators.h"

#include <vector>

#include "commitment_iterators.h"
#include "obligation_tables.h"
#include "result_field.h"
#include "row_reader.h"
#include "statements.h"
#include "table_walk.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::keltrin {

namespace {

namespace ob = obligations;

int32_t g_obligation;  // the obligation the walk stands on; 0: none

constexpr uint32_t kById = 1;              // RubFin_Rcd
constexpr uint32_t kByCommitment = 2;      // RubFin_RecRcd, RubFin_Dt
constexpr uint32_t kLineById = 1;          // RubFKEK_Rcd
constexpr uint32_t kLineByObligation = 2;  // RubFKEK_FinRcd, RubFKEK_KEKRcd
constexpr uint32_t kTempByKekv = 1;        // TRubFKEK: RubFKEK_KEKRcd
constexpr uint32_t kTempById = 3;          // TRubFKEK: RubFKEK_Rcd
constexpr uint32_t kBankById = 1;          // BnkDoc_Rcd

// 1 when the document has a state row of state 0.
uint8_t g_unposted;
// This value has a descriptor of its own instead of one looked up in g_rubFinTable, and it lets
// the reader write straight into g_unposted.
MeroFD g_unpostedField = DataField("RUBFIN_MB", &g_unposted, 0x11);

// The reader's result fields, in the order of its columns.
std::span<MeroFD* const> RowFields() {
    // Built on the first call and never changed afterwards, so the returned span stays valid.
    // Fourteen RubFin fields come first and g_unpostedField is the fifteenth; a column added to
    // the statement needs its field at the same place here.
    static const std::vector<MeroFD*> fields = [] {
        std::vector<MeroFD*> named = FieldsNamed(
            ob::g_rubFinTable, {"RubFin_Rcd", "RubFin_RecRcd", "RubFin_Dt", "RubFin_PtnRcd", "RubFin_BnkRcd",
                                "RubFin_Stt", "RubFin_ShtRcd", "RubFin_NmrR", "RubFin_Err", "RubFin_RegDat",
                                "RubFin_RgDocDt", "RubFin_RegNum", "RubFin_CdDoc", "RubFin_RcdTo"});
        named.push_back(&g_unpostedField);
        return named;
    }();
    return fields;
}

// The walk over an obligation's KEKV lines.
struct KekvWalk {
    // Set only for a walk over register lines; NextRegisterLine needs it to stay within the
    // obligation.
    int32_t obligation;
    // The line the walk stands on; 0 before the first step and after the end.
    int32_t line;
    // Written only when a first step finds a line. FB_GetKEKVCd_ reads it as well, to choose its
    // table.
    bool temporary;
} g_kekv;

int32_t NextTemporaryLine() {
    rt::ScopeState state(&ob::g_tRubFkekTable);
    SelectUnrestricted(&ob::g_tRubFkekTable, kTempById);
    ob::g_kekvLine.rcd = g_kekv.line;
    if (rt::XGetKey(&ob::g_tRubFkekTable, __FILE_NAME__, __LINE__) == 0 || rt::XNext(&ob::g_tRubFkekTable) == 0)
        return 0;
    return ob::g_kekvLine.rcd;
}

// The line is found on the id index first; switching to the obligation index then continues from
// that row in the order f_Fb_GetFirstKEKV_ began with. The part on finRcd keeps the step inside
// the obligation, so its last line is followed by 0.
int32_t NextRegisterLine() {
    rt::ScopeState state(&ob::g_rubFkekTable);
    SelectUnrestricted(&ob::g_rubFkekTable, kLineById);
    ob::g_kekvLine.rcd = g_kekv.line;
    if (rt::XGetKey(&ob::g_rubFkekTable, __FILE_NAME__, __LINE__) == 0) return 0;
    rt::XSelectIndex(&ob::g_rubFkekTable, kLineByObligation);
    ob::g_kekvLine.finRcd = g_kekv.obligation;
    rt::XPart(&ob::g_rubFkekTable, 1, __FILE_NAME__, __LINE__);
    return rt::XNext(&ob::g_rubFkekTable) != 0 ? ob::g_kekvLine.rcd : 0;
}

}  // namespace

int32_t FB_GetFirst_() {
    const int32_t commitment = CurrentCommitment();
    if (commitment == 0) return 0;
    rt::ScopeState state(&ob::g_rubFinTable);
    SelectUnrestricted(&ob::g_rubFinTable, kByCommitment);
    ob::g_rubFin.recRcd = commitment;
    ob::g_rubFin.dt = 0;
    rt::XRange(&ob::g_rubFinTable, 1, __FILE_NAME__, __LINE__);
    // Date 0 is the lowest key of the commitment. If an obligation with date 0 exists, XGetKey
    // hits it and XNext is not called, so it is not skipped; otherwise XNext takes the earliest
    // dated one.
    const bool found =
        rt::XGetKey(&ob::g_rubFinTable, __FILE_NAME__, __LINE__) != 0 || rt::XNext(&ob::g_rubFinTable) != 0;
    return g_obligation = found ? ob::g_rubFin.rcd : 0;
}

int32_t f_Fb_GetNext_() {
    if (g_obligation == 0) return 0;
    rt::ScopeState state(&ob::g_rubFinTable);
    SelectUnrestricted(&ob::g_rubFinTable, kById);
    ob::g_rubFin.rcd = g_obligation;
    if (rt::XGetKey(&ob::g_rubFinTable, __FILE_NAME__, __LINE__) == 0) return g_obligation = 0;
    rt::XSelectIndex(&ob::g_rubFinTable, kByCommitment);
    // No range is set here, so the row after the commitment's last obligation belongs to another
    // commitment; comparing recRcd turns that into the end of the walk.
    const bool next = rt::XNext(&ob::g_rubFinTable) != 0 && ob::g_rubFin.recRcd == CurrentCommitment();
    return g_obligation = next ? ob::g_rubFin.rcd : 0;
}

// The id goes into the RubFin field that serves as the query's parameter, and the row overwrites
// the module's RubFin fields. After a false result those fields must not be used.
bool ReadRubFinRow(int32_t obligation) {
    ob::g_rubFin.rcd = obligation;
    return ReadOneRow(sql::kObligationRow, &ob::g_rubFinRcdField, RowFields());
}

// This getter and the three below run the query anew on every call and give 0 when no row was
// read.
uint16_t f_Fb_GetFbDate_(int32_t obligation) { return ReadRubFinRow(obligation) ? ob::g_rubFin.dt : 0; }
int32_t f_Fb_GetKAgId_(int32_t obligation) { return ReadRubFinRow(obligation) ? ob::g_rubFin.ptnRcd : 0; }
int32_t f_Fb_GetUbID_(int32_t obligation) { return ReadRubFinRow(obligation) ? ob::g_rubFin.recRcd : 0; }
uint16_t f_Fb_GetFbRegDat_(int32_t obligation) { return ReadRubFinRow(obligation) ? ob::g_rubFin.regDat : 0; }

const char* f_Fb_GetFbRegNum_(int32_t obligation) {
    // One static buffer serves all calls, so a caller must copy the text before the next call. It
    // is emptied first, which makes an unread row give an empty text.
    static char number[TextBytes(100)];
    number[0] = '\0';
    if (ReadRubFinRow(obligation)) rt::XStrCopy(number, ob::g_rubFin.regNum, 100);
    return number;
}

int32_t f_Fb_GetRstNmr_(int32_t obligation) {
    ob::g_rubFin.rcd = obligation;
    MeroFD* const fields[] = {&ob::g_rubFinNmrRField};
    return ReadOneRow(sql::kObligationRegister, &ob::g_rubFinRcdField, fields) ? ob::g_rubFin.nmrR : 0;
}

int32_t f_Fb_GetFirstKEKV_(int32_t obligation) {
    // Cleared before the search, so an obligation without lines leaves an ended walk and not the
    // previous one.
    g_kekv.line = 0;
    if (obligation != 0) {
        g_kekv.obligation = obligation;
        rt::ScopeState state(&ob::g_rubFkekTable);
        SelectUnrestricted(&ob::g_rubFkekTable, kLineByObligation);
        ob::g_kekvLine.finRcd = obligation;
        rt::XRange(&ob::g_rubFkekTable, 1, __FILE_NAME__, __LINE__);
        rt::XTop(&ob::g_rubFkekTable);
        if (rt::XNext(&ob::g_rubFkekTable) != 0) {
            g_kekv.line = ob::g_kekvLine.rcd;
            g_kekv.temporary = false;
        }
    } else {
        rt::ScopeState state(&ob::g_tRubFkekTable);
        SelectUnrestricted(&ob::g_tRubFkekTable, kTempById);
        rt::XTop(&ob::g_tRubFkekTable);
        if (rt::XNext(&ob::g_tRubFkekTable) != 0) {
            g_kekv.line = ob::g_kekvLine.rcd;
            g_kekv.temporary = true;
        }
    }
    return g_kekv.line;
}

int32_t f_Fb_GetNextKEKV_() {
    if (g_kekv.line == 0) return 0;
    return g_kekv.line = g_kekv.temporary ? NextTemporaryLine() : NextRegisterLine();
}

const char* FB_GetKEKVCd_(int32_t line) {
    static char code[TextBytes(50)];
    code[0] = '\0';
    // The table comes from the current line walk, not from the argument, so the line should be one
    // that this walk returned.
    TableDescr* table = g_kekv.temporary ? &ob::g_tRubFkekTable : &ob::g_rubFkekTable;
    rt::ScopeState state(table);
    SelectUnrestricted(table, g_kekv.temporary ? kTempById : kLineById);
    ob::g_kekvLine.rcd = line;
    if (rt::XGetKey(table, __FILE_NAME__, __LINE__) != 0) KekvCode(ob::g_kekvLine.kekRcd, code);
    return code;
}

uint16_t FB_GetKEKVNpp_(int32_t line) {
    rt::ScopeState state(&ob::g_rubFkekTable);
    SelectUnrestricted(&ob::g_rubFkekTable, kLineById);
    ob::g_kekvLine.rcd = line;
    return rt::XGetKey(&ob::g_rubFkekTable, __FILE_NAME__, __LINE__) != 0 ? static_cast<uint16_t>(ob::g_kekvLine.kekNpp)
                                                                          : 0;
}

MeroFD* f_Fb_GetKEKVSm_(int32_t obligation, MeroFD* key) {
    static ResultField result("smRet", kTypeSum, 8, kSumDecimals);
    MeroFD* sum = result.Emptied();
    if (key == nullptr) return sum;
    const bool temporary = obligation == 0;
    TableDescr* table = temporary ? &ob::g_tRubFkekTable : &ob::g_rubFkekTable;
    rt::ScopeState state(table);
    if (key->type == kTypeText) {
        ob::g_kekvLine.finRcd = obligation;
        KekvOfCode(key, ob::g_kekvLine.kekRcd);
        SelectUnrestricted(table, temporary ? kTempByKekv : kLineByObligation);
    } else {
        rt::XFldAssign(FieldOf(*table, "RubFKEK_Rcd"), key);
        SelectUnrestricted(table, temporary ? kTempById : kLineById);
    }
    if (rt::XGetKey(table, __FILE_NAME__, __LINE__) != 0) rt::XFldAssign(sum, &ob::g_kekvSmField);
    return sum;
}

MeroFD* f_Fb_GetKEKVSmOpl_(int32_t line) {
    static ResultField result("smRet", kTypeSum, 8, kSumDecimals);
    MeroFD* paid = result.Emptied();
    // The line id in the shared buffer doubles as the query's parameter, so the caller's value is
    // put back afterwards. The read's result needs no check: without a row the sum stays emptied.
    const int32_t kept = ob::g_kekvLine.rcd;
    ob::g_kekvLine.rcd = line;
    MeroFD* const fields[] = {paid};
    ReadOneRow(sql::kLinePaid, FieldOf(ob::g_rubFkekTable, "RubFKEK_Rcd"), fields);
    ob::g_kekvLine.rcd = kept;
    return paid;
}

// Mode 1 gives the document number and mode 2 its date; other modes, and a document that is not
// found, give the emptied number field.
MeroFD* f_FB_GetBnkDocInfo_(int32_t bankDocument, uint8_t mode) {
    static ResultField number("sBnkDocNum", kTypeText, 8);
    static ResultField date("sBnkDocDate", kTypeDate);
    MeroFD* numberField = number.Emptied();
    MeroFD* dateField = date.Emptied();
    rt::ScopeState state(&ob::g_bnkDocRTable);
    SelectUnrestricted(&ob::g_bnkDocRTable, kBankById);
    ob::g_bnkDoc.rcd = bankDocument;
    if (rt::XGetKey(&ob::g_bnkDocRTable, __FILE_NAME__, __LINE__) == 0) return numberField;
    if (mode == 1) rt::XFldAssign(numberField, FieldOf(ob::g_bnkDocRTable, "BnkDoc_DocNmr"));
    if (mode != 2) return numberField;
    rt::XFldAssign(dateField, FieldOf(ob::g_bnkDocRTable, "BnkDoc_DocDat"));
    return dateField;
}

}  // namespace velta::keltrin
