/*
 * Copies open lines of the legal commitment into the obligation's breakdown, writing each one to
 * the stored table and to the temporary table, then recalculates the totals. The new lines take
 * their owner keys from the obligation and commitment buffers, so both records must be current
 * before the call.
 */
#include "kekv_prefill.h"

#include <algorithm>
#include <iterator>

#include "editor_state.h"
#include "kekv_breakdown.h"
#include "module_settings.h"
#include "named_fields.h"
#include "obligation_tables.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/tables.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

// A commitment line that is erased or fully paid offers nothing.
void AddLinesOfCommitment() {
    const ob::CommitmentKekvRecord& offered = ob::g_commitmentKekv;
    ob::KekvLineRecord& line = ob::g_kekvLine;
    TableDescr* commitmentLines = &ob::g_tmKekvTable;
    rt::XTop(commitmentLines);
    while (rt::XNext(commitmentLines) != 0) {
        // Rests of 500, 0 and 200 on unerased lines give two new lines, for 500 and 200.
        if (offered.eraseFlg != 0 || offered.rest == 0) continue;
        line = {};
        line.kekRcd = offered.kekRcd;
        line.kekNpp = offered.kekvNpp;
        line.sm = offered.rest;
        line.rkRcd = offered.rcd;
        line.smRest = offered.rest;
        line.kekvNmr = offered.kekvNpp;
        static_assert(sizeof line.kekvCd == sizeof offered.cd);
        std::copy(std::begin(offered.cd), std::end(offered.cd), line.kekvCd);
        line.year = g_named.registerYear;
        line.finRcd = ob::g_rubFin.rcd;
        line.recRcd = ob::g_rubRec.rcd;
        // The stored insert comes first because the key it returns must be in the buffer when
        // XInsert copies the row.
        line.rcd = maltorn::s_InsertRecordPrm_(&ob::g_rubFkekTable, __FILE_NAME__, __LINE__);
        rt::XInsert(&ob::g_tRubFkekTable);
    }
}

}  // namespace

void PrefillRfoKekvLines() {
    if (g_cargo.insertByCodes == 0 || g_editor.request.mode == kRfoEdit || HasKekvLines() != 0) return;
    TableDescr* commitmentLines = &ob::g_tmKekvTable;
    // Remembers whether this call opened the table, so one the caller already had open stays open.
    const bool opened = rt::XIsOpen(commitmentLines) == 0 && rt::XOpenEx(commitmentLines, 2) != 0;
    AddLinesOfCommitment();
    if (opened) rt::XClose(commitmentLines);
    CalcTRubFKEKTotals();
}

}  // namespace velta::brasko
