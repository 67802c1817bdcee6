/*
 * Does the arithmetic and lookups behind the line dialog: sums over the lines in tmKEKV, the next
 * line number, and the line a withdrawal refers to. The functions share the table's record buffer
 * with the dialog, so those that move through a table first save its place and buffer and restore
 * them on return. The sums see rows as the table holds them; changes still in the buffer or in
 * g_kekvFields count only after the caller has written the row.
 */
#include "kekv_lines.h"

#include <cstring>

#include "commitment_header.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/kavune.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::savrel {

KekvLineFields g_kekvFields;

namespace {

namespace ob = obligations;
using ob::kByte;
using ob::kSum;
using ob::StoredField;

// The entries point straight into g_kekvFields, so a control bound to one edits that struct and
// not a table row.
MeroFD g_dialogFields[] = {
    StoredField("sRub_KEKVSm", "Сумма по КЕКВ", &g_kekvFields.sum, kSum),
    StoredField("sRub_KEKVPaid", "Оплачено по КЕКВ", &g_kekvFields.paid, kSum),
    StoredField("sRub_KEKVRest", "Остаток оплатить по КЕКВ", &g_kekvFields.rest, kSum),
    StoredField("sRub_KOwP", "В т.ч. предоплата", &g_kekvFields.prepaid, kSum),
    ob::TextField("sRub_KEKVFCd", "КЕКВ для поиска", g_kekvFields.findCode),
    StoredField("sRub_Sw", "Переключатели", &g_kekvFields.switches, kByte),
};

TableDescr* Lines() { return &ob::g_tmKekvTable; }
ob::CommitmentKekvRecord& Line() { return ob::g_commitmentKekv; }

constexpr uint32_t kByNumber = 3;
constexpr uint32_t kStoredByNumber = 4;  // RubKEKV: organisation, year, number, withdrawal
constexpr uint32_t kDayById = 2;

// Every line not deleted in the editor, first to last, with the table's place and buffer kept.
template <class Visit>
void ForEachLine(Visit visit) {
    // The walk loads each row over the shared buffer, so a visitor must read what it needs from
    // Line() there; the caller's own values return when the scopes end.
    TableDescr* lines = Lines();
    rt::ScopeState keepPlace(lines);
    rt::ScopeRecBuf keepFields(lines);
    rt::XTop(lines);
    while (rt::XNext(lines) != 0)
        if (Line().eraseFlg == 0) visit();
}

}  // namespace

MeroFD* KekvDialogField(const char* name) {
    for (MeroFD& field : g_dialogFields)
        if (std::strcmp(field.name, name) == 0) return &field;
    return nullptr;
}

int16_t GetNextRubKEKNpp() {
    TableDescr* stored = &ob::g_rubKekvTable;
    rt::ScopeRecBuf keep(stored);
    ob::RubKekvRecord& line = ob::g_rubKekv;
    line.dRcd = ob::g_rubD.rcd;
    // The number starts at 0, and a failed or empty query also counts as 0, so the first line gets
    // 1.
    line.kekNpp = 0;
    ob::NamedQuery query(sql::kLastKekvNumber, {ob::FieldOf(*stored, "RubKEK_DRcd")},
                         {ob::FieldOf(*stored, "RubKEK_KEKNpp")});
    const int16_t last = query.Run() && query.Next() ? line.kekNpp : int16_t{0};
    return static_cast<int16_t>(last + 1);
}

int16_t NextUobKekvNpp() {
    TableDescr* lines = Lines();
    if (rt::XHasRecord(lines) != 0) return 0;
    rt::ScopeState keepPlace(lines);
    rt::ScopeRecBuf keepFields(lines);
    const uint32_t index = rt::XCurIndex(lines);
    rt::XSelectIndex(lines, kByNumber);
    rt::XBottom(lines);
    int16_t next = 0;
    // Walking back from the highest number stops at the first line that is neither deleted nor a
    // withdrawal: with 4, 5 and a withdrawal 6, the result is 6.
    while (next == 0 && rt::XPrev(lines) != 0)
        if (Line().otz == 0 && Line().eraseFlg == 0) next = static_cast<int16_t>(Line().kekvNpp + 1);
    rt::XSelectIndex(lines, index);
    return next != 0 ? next : GetNextRubKEKNpp();
}

int64_t UobKekvUndistributed() {
    int64_t distributed = 0;
    // A line being edited is included with its stored sum: a document of 1000 with lines of 300
    // and 500 gives 200, even while the 500 is being changed in the dialog.
    ForEachLine([&] { distributed += Line().sm; });
    return ob::g_commitmentHeader.dcSm - distributed;
}

void CalcUobKekvRest() { g_kekvFields.rest = g_kekvFields.sum - g_kekvFields.paid; }

void RecalcUobDocSum() {
    int64_t total = 0;
    ForEachLine([&] { total += Line().sm; });
    ob::g_commitmentHeader.dcSm = total;
}

// RubKEKV and RubD2 keep their place and buffers: RubD2's is the commitment's own register day.
BaseLine FindUobBaseLine() {
    TableDescr* stored = &ob::g_rubKekvTable;
    TableDescr* days = &ob::g_rubDTable;
    rt::ScopeState keepStored(stored);
    rt::ScopeRecBuf keepStoredFields(stored);
    rt::ScopeState keepDays(days);
    rt::ScopeRecBuf keepDayFields(days);
    ob::RubKekvRecord& base = ob::g_rubKekv;
    BaseLine found{};
    // The key takes its organisation and year from the day's buffer before the day lookup below
    // overwrites that buffer.
    base.rcdOu = ob::g_rubD.ouRcd;
    base.year = ob::g_rubD.year;
    base.kekNpp = Line().kekvNpp;
    base.otz = 0;
    rt::XSelectIndex(stored, kStoredByNumber);
    if (rt::XFastGetKey(stored, __FILE_NAME__, __LINE__) == 0) return found;
    found.found = true;
    found.kekv = base.kekRcd;
    ob::g_rubD.rcd = base.dRcd;
    rt::XSelectIndex(days, kDayById);
    found.dayFound = rt::XFastGetKey(days, __FILE_NAME__, __LINE__) != 0;
    return found;
}

void TakeUobKekvFromBase() {
    const BaseLine base = FindUobBaseLine();
    if (!base.found) return;
    Line().kekRcd = base.kekv;
    static rt::Proxy<decl::kavune::s_Cmb_ReadItem_> s_Cmb_ReadItem_;
    s_Cmb_ReadItem_(1);
}

}  // namespace velta::savrel
