/*
 * Steps through the KEKV lines of one commitment and looks up single lines by id or KEKV code.
 * f_Ub_GetFirstKEKV_ chooses the register or the open editor's table and records its place in
 * g_walk; f_Ub_GetNextKEKV_ takes no commitment and relies on that record, so a new first call
 * replaces the walk in progress. Each step works under a saved table state and finds its place
 * again. Answers are static fields or buffers that the next call of the same function overwrites.
 */
#include "commitment_kekv.h"

#include "obligation_tables.h"
#include "result_field.h"
#include "table_walk.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::keltrin {

namespace {

namespace ob = obligations;

// The walk over a commitment's KEKV lines: the position is the line's RubKEK_Rcd on the register,
// its KEKV_KEKRcd on tmKEKV, where the line itself is its bookmark: a KEKV may have several lines.
struct KekvWalk {
    int32_t commitment;
    int32_t position;
    // Set only when the first call finds a line; otherwise position is 0 and the next call stops
    // before reading this.
    bool temporary;
    int64_t openLine;
} g_walk;

constexpr uint32_t kByCommitment = 1;  // RubKEK_RecRcd, RubKEK_KEKRcd
constexpr uint32_t kByLine = 2;        // RubKEK_Rcd
constexpr uint32_t kTempByKekv = 2;    // KEKV_KEKRcd
constexpr uint32_t kTempByLine = 4;    // KEKV_Rcd

enum Mode : uint8_t { kLineId = 0, kKekvCode = 1 };

// A walk's pair of answers: the line's id and its KEKV code.
struct WalkAnswer {
    ResultField code;
    ResultField id;
    // Both fields are emptied on each call, so past the last line the caller gets an empty field
    // and not the previous line's value. A mode other than 0 or 1 gives null.
    MeroFD* Chosen(uint8_t mode) {
        MeroFD* text = code.Emptied();
        MeroFD* number = id.Emptied();
        if (mode == kLineId) return number;
        return mode == kKekvCode ? text : nullptr;
    }
    // The line the table stands on into the chosen answer.
    void Fill(uint8_t mode, bool temporary) {
        // The id is written straight into the field's storage, so the id fields must stay 4 bytes
        // wide, the size of uint32_t.
        if (mode == kLineId) {
            *static_cast<uint32_t*>(id.Field()->storage) =
                static_cast<uint32_t>(temporary ? ob::g_commitmentKekv.rcd : ob::g_rubKekv.rcd);
        } else if (mode == kKekvCode) {
            // An open line carries its code itself; for a register line the code is looked up from
            // the KEKV's id.
            if (temporary)
                rt::XSetFldText(code.Field(), ob::g_commitmentKekv.cd);
            else
                KekvCode(ob::g_rubKekv.kekRcd, code.Text());
        }
    }
};

constexpr uint32_t kUnsigned32 = 0x52;

// The line that follows the walk's position, with the answer filled; 0 at the end.
int32_t NextPosition(uint8_t mode, WalkAnswer& answer) {
    if (g_walk.temporary) {
        rt::ScopeState state(&ob::g_tmKekvTable);
        SelectUnrestricted(&ob::g_tmKekvTable, kTempByKekv);
        if (rt::XGotoBookmark(&ob::g_tmKekvTable, g_walk.openLine) == 0 || rt::XNext(&ob::g_tmKekvTable) == 0) return 0;
        // The bookmark has to move with the walk, or the next call would give this same line
        // again.
        g_walk.openLine = rt::XBookmark(&ob::g_tmKekvTable);
        answer.Fill(mode, true);
        return ob::g_commitmentKekv.kekRcd;
    }
    rt::ScopeState state(&ob::g_rubKekvTable);
    SelectUnrestricted(&ob::g_rubKekvTable, kByLine);
    ob::g_rubKekv.rcd = g_walk.position;
    // A line deleted since the last call is not found, and the walk ends there.
    if (rt::XGetKey(&ob::g_rubKekvTable, __FILE_NAME__, __LINE__) == 0) return 0;
    // The line is found by its id, but its successor must come from the commitment index. The
    // bookmark carries the place across the change of index and restriction.
    const int64_t bookmark = rt::XBookmark(&ob::g_rubKekvTable);
    rt::XSelectIndex(&ob::g_rubKekvTable, kByCommitment);
    ob::g_rubKekv.recRcd = g_walk.commitment;
    rt::XPart(&ob::g_rubKekvTable, 1, __FILE_NAME__, __LINE__);
    if (rt::XGotoBookmark(&ob::g_rubKekvTable, bookmark) == 0 || rt::XNext(&ob::g_rubKekvTable) == 0) return 0;
    answer.Fill(mode, false);
    return ob::g_rubKekv.rcd;
}

}  // namespace

MeroFD* f_Ub_GetFirstKEKV_(int32_t commitment, uint8_t mode) {
    static WalkAnswer answer{{"pRetChar", kTypeText, 51}, {"pRetUint", kUnsigned32, 4}};
    MeroFD* chosen = answer.Chosen(mode);
    // Cleared before the search, so a commitment without lines leaves no earlier walk for
    // f_Ub_GetNextKEKV_ to continue.
    g_walk.position = 0;
    g_walk.commitment = commitment;
    if (commitment != 0) {
        rt::ScopeState state(&ob::g_rubKekvTable);
        SelectUnrestricted(&ob::g_rubKekvTable, kByCommitment);
        ob::g_rubKekv.recRcd = commitment;
        rt::XRange(&ob::g_rubKekvTable, 1, __FILE_NAME__, __LINE__);
        rt::XTop(&ob::g_rubKekvTable);
        if (rt::XNext(&ob::g_rubKekvTable) != 0) {
            g_walk.position = ob::g_rubKekv.rcd;
            g_walk.temporary = false;
            answer.Fill(mode, false);
        }
    } else {
        rt::ScopeState state(&ob::g_tmKekvTable);
        SelectUnrestricted(&ob::g_tmKekvTable, kTempByKekv);
        rt::XTop(&ob::g_tmKekvTable);
        if (rt::XNext(&ob::g_tmKekvTable) != 0) {
            g_walk.position = ob::g_commitmentKekv.kekRcd;
            g_walk.openLine = rt::XBookmark(&ob::g_tmKekvTable);
            g_walk.temporary = true;
            answer.Fill(mode, true);
        }
    }
    return chosen;
}

MeroFD* f_Ub_GetNextKEKV_(uint8_t mode) {
    // These fields are separate from those of f_Ub_GetFirstKEKV_, so the first answer stays intact
    // while the walk goes on.
    static WalkAnswer answer{{"pRetCharNxt", kTypeText, 51}, {"pRetUintNxt", kUnsigned32, 4}};
    MeroFD* chosen = answer.Chosen(mode);
    // Once position is 0 it stays 0, and further calls return an emptied field.
    g_walk.position = g_walk.position != 0 ? NextPosition(mode, answer) : 0;
    return chosen;
}

MeroFD* f_Ub_GetKEKVSm_(int32_t commitment, MeroFD* key) {
    static ResultField result("smRet", kTypeSum, 8, kSumDecimals);
    MeroFD* sum = result.Emptied();
    if (key == nullptr) return sum;
    const bool temporary = commitment == 0;
    TableDescr* table = temporary ? &ob::g_tmKekvTable : &ob::g_rubKekvTable;
    rt::ScopeState state(table);
    // The key's type decides its meaning: a text is a KEKV code, anything else a line id. A code
    // leads to one matching line, so where a KEKV has several lines the answer is one line's sum,
    // not their total.
    if (key->type == kTypeText) {
        int32_t kekv = 0;
        KekvOfCode(key, kekv);
        ob::g_rubKekv.kekRcd = kekv;
        ob::g_rubKekv.recRcd = commitment;
        ob::g_commitmentKekv.kekRcd = kekv;
        // The register key needs the commitment beside the KEKV; the open editor's table is
        // searched by KEKV alone.
        SelectUnrestricted(table, temporary ? kTempByKekv : kByCommitment);
    } else {
        rt::XFldAssign(FieldOf(*table, temporary ? "KEKV_Rcd" : "RubKEK_Rcd"), key);
        SelectUnrestricted(table, temporary ? kTempByLine : kByLine);
    }
    if (rt::XGetKey(table, __FILE_NAME__, __LINE__) != 0)
        rt::XFldAssign(sum, FieldOf(*table, temporary ? "KEKV_Sm" : "RubKEK_KEKSm"));
    return sum;
}

const char* f_Ub_GetKEKVCd_(int32_t line) {
    static char code[TextBytes(50)];
    // Emptied first, so an id that is not on the register gives an empty string; open lines are
    // not searched.
    code[0] = '\0';
    rt::ScopeState state(&ob::g_rubKekvTable);
    SelectUnrestricted(&ob::g_rubKekvTable, kByLine);
    ob::g_rubKekv.rcd = line;
    if (rt::XGetKey(&ob::g_rubKekvTable, __FILE_NAME__, __LINE__) != 0) KekvCode(ob::g_rubKekv.kekRcd, code);
    return code;
}

uint16_t f_Ub_GetKEKVNpp_(int32_t line) {
    rt::ScopeState state(&ob::g_rubKekvTable);
    SelectUnrestricted(&ob::g_rubKekvTable, kByLine);
    ob::g_rubKekv.rcd = line;
    return rt::XGetKey(&ob::g_rubKekvTable, __FILE_NAME__, __LINE__) != 0 ? static_cast<uint16_t>(ob::g_rubKekv.kekNpp)
                                                                          : 0;
}

MeroFD* f_UB_GetRegInfo_(int32_t line, uint8_t mode) {
    static ResultField date("pRegDate", kTypeDate);
    static ResultField number("pRegNum", kTypeText, 15);
    MeroFD* dateField = date.Emptied();
    MeroFD* numberField = number.Emptied();
    rt::ScopeState state(&ob::g_rubKekvTable);
    SelectUnrestricted(&ob::g_rubKekvTable, kByLine);
    ob::g_rubKekv.rcd = line;
    // An unknown line returns the emptied number field whatever the mode, so a caller using mode 1
    // can receive a text field and not a date.
    if (rt::XGetKey(&ob::g_rubKekvTable, __FILE_NAME__, __LINE__) == 0) return numberField;
    if (mode == 0) rt::XFldAssign(numberField, FieldOf(ob::g_rubKekvTable, "RubKEK_RegNum"));
    // Only mode 1 goes on to the date; modes other than 0 and 1 get the number field still empty.
    if (mode != 1) return numberField;
    rt::XFldAssign(dateField, FieldOf(ob::g_rubKekvTable, "RubKEK_RegDat"));
    return dateField;
}

}  // namespace velta::keltrin
