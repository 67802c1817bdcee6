#include <algorithm>

#include "kekv_adding.h"
#include "kekv_of_field.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "stored_rows.h"
#include "table_definition.h"
#include "velta/controls.h"
#include "velta/error.h"
#include "velta/module.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::keltrin {

namespace {

namespace ob = obligations;

constexpr uint32_t kCommitmentById = 2;
constexpr uint32_t kDayById = 2;
constexpr uint32_t kByCommitmentAndKekv = 1;
constexpr uint32_t kOpenByKekv = 2;    // KEKV_KEKRcd
constexpr uint32_t kOpenByNumber = 3;  // KEKV_KEKVNpp, KEKV_Otz

TableDescr& Lines() { return ob::g_rubKekvTable; }
TableDescr& OpenLines() { return ob::g_tmKekvTable; }

// The register day's next line number: after its largest number of a line that is no withdrawal.
int16_t NextDayKekvNpp(int32_t day) {
    rt::ScopeRecBuf keep(&Lines());
    ob::RubKekvRecord& line = ob::g_rubKekv;
    line.dRcd = day;
    line.kekNpp = 0;
    ob::NamedQuery query(sql::kDayLastKekvNpp, {FieldOf(Lines(), "RubKEK_DRcd")}, {FieldOf(Lines(), "RubKEK_KEKNpp")});
    const int16_t last = query.Run() && query.Next() ? line.kekNpp : int16_t{0};
    return static_cast<int16_t>(last + 1);
}

// The commitment's line of the KEKV gets the sum; a new line is written whole with one insert.
uint8_t AddStoredLine(int32_t commitment, const MeroFD& kekvField, uint8_t withdrawal, MeroFD* sum) {
    const auto rec = StoredRow(ob::g_rubRecTable, kCommitmentById, ob::g_rubRec, &ob::RubRecRecord::rcd, commitment);
    const auto day =
        rec ? StoredRow(ob::g_rubDTable, kDayById, ob::g_rubD, &ob::RubDRecord::rcd, rec->dRcd) : std::nullopt;
    NamedKekv kekv;
    const bool known = ResolveKekv(kekvField, kekv);
    if (!day || !known) return 0;
    rt::ScopeState keep(&Lines());
    const int16_t number = NextDayKekvNpp(day->rcd);
    ob::RubKekvRecord& line = ob::g_rubKekv;
    SelectUnrestricted(&Lines(), kByCommitmentAndKekv);
    line.recRcd = commitment;
    line.kekRcd = kekv.id;
    if (rt::XGetKey(&Lines(), __FILE_NAME__, __LINE__) != 0) {
        TakeSum(FieldOf(Lines(), "RubKEK_KEKSm"), sum);
        ShowKekv(kekv.id);
        return rt::XUpdate(&Lines()) != 0 ? 1 : 0;
    }
    rt::XClearRecord(&Lines());
    line.recRcd = commitment;
    line.kekRcd = kekv.id;
    line.kekNpp = number;
    line.year = day->year;
    line.dRcd = day->rcd;
    line.rcdOu = rec->rcdOu;
    line.otz = withdrawal;
    TakeSum(FieldOf(Lines(), "RubKEK_KEKSm"), sum);
    ShowKekv(kekv.id);
    return rt::XInsertRecord(&Lines()) != 0 ? 1 : 0;
}

// The open editor's next number: after its own largest, and after the largest of its register day.
int16_t NextOpenKekvNpp() {
    rt::ScopeRecBuf keepBuffer(&OpenLines());
    rt::ScopeState keep(&OpenLines());
    ob::CommitmentKekvRecord& line = ob::g_commitmentKekv;
    rt::XSelectIndex(&OpenLines(), kOpenByNumber);
    rt::XBottom(&OpenLines());
    int16_t next = rt::XPrev(&OpenLines()) != 0 ? static_cast<int16_t>(line.kekvNpp + 1) : int16_t{1};
    line.kekvNpp = 0;
    ob::NamedQuery query(sql::kDayLastKekvNppAny, {FieldOf(ob::g_rubDTable, "RubD_Rcd")},
                         {FieldOf(OpenLines(), "KEKV_KEKVNpp")});
    if (query.Run() && query.Next()) next = std::max(next, static_cast<int16_t>(line.kekvNpp + 1));
    return next;
}

// A line of the commitment open in its editor, for the editor's register day; a KEKV the
// dictionary lacks is still written with what was given. A KEKV the editor has a line of is refused.
uint8_t AddOpenLine(const MeroFD& kekvField, uint8_t withdrawal, MeroFD* sum, MeroFD* paid) {
    ob::CommitmentKekvRecord& line = ob::g_commitmentKekv;
    rt::XStepBack(&OpenLines());
    rt::XClearRecord(&OpenLines());
    NamedKekv kekv;
    ResolveKekv(kekvField, kekv);
    line.kekRcd = kekv.id;
    if (rt::XKeyExists(&OpenLines(), kOpenByKekv) != 0) return 0;
    if (rt::XHasRecord(&ob::g_rubDTable) != 0) rt::XLoadCurrent(&ob::g_rubDTable);
    line.kekvNpp = NextOpenKekvNpp();
    rt::XSetFldText(FieldOf(OpenLines(), "KEKV_Cd"), kekv.code);
    line.otz = withdrawal;
    TakeSum(FieldOf(OpenLines(), "KEKV_Sm"), sum);
    TakeSum(FieldOf(OpenLines(), "KEKV_Paid"), paid);
    rt::XPushSum(&line.sm, ob::kSumDecimals);
    rt::XPushSum(&line.paid, ob::kSumDecimals);
    rt::XStkSub();
    rt::XPopFld(FieldOf(OpenLines(), "KEKV_Rest"));
    ShowKekv(line.kekRcd, FieldOf(OpenLines(), "KEKV_Cd"));
    return rt::XInsert(&OpenLines()) != 0 ? 1 : 0;
}

}  // namespace

void TakeSum(MeroFD* line, const MeroFD* sum) {
    if (sum == nullptr || !rt::XFldAssign(line, sum)) rt::XClearFld(line);
}

uint8_t f_UB_AddKEKV_(int32_t commitment, MeroFD* kekv, uint8_t withdrawal, MeroFD* sum, MeroFD* paid) {
    if (kekv == nullptr) {
        VELTA_REPORT("f_UB_AddKEKV_", rt::kReportAlways)
        (rt::g_moduleRecord.author, "f_UB_AddKEKV_ отсутствует обязательный параметр [pKEKVId]");
        return 0;
    }
    const uint8_t written =
        commitment != 0 ? AddStoredLine(commitment, *kekv, withdrawal, sum) : AddOpenLine(*kekv, withdrawal, sum, paid);
    if (written != 0) rt::XSendCmdEx(kLinesChanged);
    return written;
}

}  // namespace velta::keltrin
