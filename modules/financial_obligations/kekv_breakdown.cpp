/*
 * Builds the working table of an obligation's lines, either from its stored lines or as a capped
 * copy of another obligation's, then numbers the lines and totals them. Stored and working tables
 * share the record buffer g_kekvLine: a row read from one is adjusted there and inserted into the
 * other. Anything that moves through either table therefore changes that buffer, which is why the
 * helpers save and restore table state around their scans. The totals go to g_named, where the
 * form reads them.
 */
#include "kekv_breakdown.h"

#include "editor_state.h"
#include "form.h"
#include "module_settings.h"
#include "named_fields.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/gribal.h"
#include "velta/controls.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

MeroFD* Working(const char* name) { return ob::FieldOf(ob::g_tRubFkekTable, name); }

rt::Proxy<decl::gribal::s_SP_Read_> s_SP_Read_;
rt::Proxy<decl::keltrin::f_RubKEKVGetInfo_> f_RubKEKVGetInfo_;

// The number after the largest line number of the obligations of the organisation, date and
// register number; 1 when they have none.
int16_t MaxKekvLineNo() {
    static int16_t largest;
    static MeroFD largestField = ob::StoredField("RubFKEK_KEKNpp", nullptr, &largest, ob::kInt16);
    largest = 0;
    obligations::NamedQuery query(
        sql::kLastKekvLineNo, {&ob::g_rubFinDtField, &ob::g_rubFinNmrRField, NamedField("RubDOuRcd")}, {&largestField});
    if (!query.Run() || !query.Next()) largest = 0;
    // A largest number of 4 gives 5 and no rows give 1. The result is never 0, because the line
    // dialog takes 0 as "not numbered yet".
    const auto number = static_cast<int16_t>(largest + 1);
    return number == 0 ? int16_t{1} : number;
}

// A copied line takes no more than the legal commitment's unpaid rest of its KEKV; a KEKV the
// commitment lacks keeps the source's sum.
void CapByCommitmentRest() {
    TableDescr* commitmentLines = &ob::g_tmKekvTable;
    rt::ScopeRecBuf keepBuffer(commitmentLines);
    rt::ScopeState keep(commitmentLines);
    rt::XSelectIndex(commitmentLines, 2);
    // The KEKV is the search key, written into the commitment table's own buffer, which the guard
    // above restores on return. With a rest of 300 a copied sum of 500 becomes 300; with a rest of
    // 800 it stays 500.
    ob::g_commitmentKekv.kekRcd = ob::g_kekvLine.kekRcd;
    if (rt::XGetKey(commitmentLines, __FILE_NAME__, __LINE__) == 0) return;
    if (ob::g_commitmentKekv.rest < ob::g_kekvLine.sm) ob::g_kekvLine.sm = ob::g_commitmentKekv.rest;
}

}  // namespace

int16_t NextKekvLineNo() {
    TableDescr* lines = &ob::g_tRubFkekTable;
    if (rt::XHasRecord(lines) != 0) return 0;
    if (rt::YSize(lines) == 0) return MaxKekvLineNo();
    // Stepping to the last line overwrites the shared buffer, which may already hold a new line
    // being typed, so both buffer and position are put back.
    rt::ScopeRecBuf keepBuffer(lines);
    rt::ScopeState keep(lines);
    rt::XSelectIndex(lines, 2);
    rt::XBottom(lines);
    const int16_t last = rt::XPrev(lines) != 0 ? ob::g_kekvLine.kekNpp : int16_t{0};
    const auto number = static_cast<int16_t>(last + 1);
    return number == 0 ? MaxKekvLineNo() : number;
}

void CopyTRubFKEK() {
    TableDescr* stored = &ob::g_rubFkekTable;
    TableDescr* working = &ob::g_tRubFkekTable;
    TableDescr* commitmentLines = &ob::g_tmKekvTable;
    ob::KekvLineRecord& line = ob::g_kekvLine;
    rt::ScopeState keep(stored);
    rt::XSelectIndex(stored, 2);
    rt::XDeleteAll(working);
    rt::XClearRecord(working);
    // True only when this call opened the table, so that a table the caller already had open is
    // not closed below.
    const bool opened = rt::XIsOpen(commitmentLines) == 0 && rt::XOpenEx(commitmentLines, 2) != 0;
    // The working table was just emptied, so the numbering continues after the largest stored
    // number rather than after the rows of a previous breakdown.
    int16_t number = NextKekvLineNo();
    // The source obligation is the key for the range selected next, so it must be in the buffer
    // before XPart; the loop then replaces it with the copy's own id.
    line.finRcd = g_editor.copySource;
    rt::XPart(stored, 1, __FILE_NAME__, __LINE__);
    rt::XTop(stored);
    while (rt::XNext(stored) != 0) {
        // The record number is reserved against the stored table, while the row itself goes only
        // into the working table here.
        line.rcd = maltorn::s_InsertRecordPrm_(stored, __FILE_NAME__, __LINE__);
        line.year = g_named.registerYear;
        line.finRcd = ob::g_rubFin.rcd;
        line.recRcd = ob::g_rubRec.rcd;
        line.kekNpp = number++;
        line.smOpl = 0;
        CapByCommitmentRest();
        // Must follow the cap: a source line of 500 with 200 paid, capped at 300, becomes sum 300,
        // paid 0, rest 300.
        line.smRest = line.sm;
        ReadKekvCodeAndName();
        rt::XInsert(working);
    }
    if (opened) rt::XClose(commitmentLines);
    CalcTRubFKEKTotals();
}

void LoadTRubFKEK() {
    TableDescr* lines = &ob::g_tRubFkekTable;
    rt::XDeleteAll(lines);
    rt::XClearRecord(lines);
    // Each fetched row lands in the shared buffer through these fields, whose order must match the
    // columns of the statement. If the query fails, the table stays empty and the totals become 0.
    obligations::NamedQuery query(
        sql::kKekvLines, {&ob::g_rubFinRcdField, &ob::g_rubFinRecRcdField},
        {Working("RubFKEK_KEKRcd"), Working("RubFKEK_KEKNpp"), Working("RubFKEK_Rcd"), Working("RubFKEK_FinRcd"),
         Working("RubFKEK_Year"), &ob::g_kekvSmField, &ob::g_kekvSmOplField, Working("RubFKEK_OwP"),
         Working("RubFKEK_RKRcd"), Working("RubFKEK_RecRcd"), &ob::g_kekvSmRestField, Working("RubFKEK_Smb"),
         Working("RubFKEK_Date"), Working("sRub_KEKVNmr"), Working("sRub_KEKVCd"), Working("sRub_KEKVNm")});
    if (query.Run()) {
        while (query.Next()) {
            rt::XStrTrim(ob::g_kekvLine.kekvCd);
            rt::XInsert(lines);
        }
    }
    CalcTRubFKEKTotals();
}

void ReadKekvCodeAndName() {
    ob::KekvLineRecord& line = ob::g_kekvLine;
    if (s_SP_Read_(&line.kekRcd, Working("sRub_KEKVCd"), Working("sRub_KEKVNm"), 1, 1) == 0) {
        line.kekvCd[0] = '\0';
        ob::g_kekvName[0] = '\0';
    }
    rt::XStrTrim(line.kekvCd);
}

void CalcTRubFKEKTotals() {
    NamedValues& v = g_named;
    // The totals are rebuilt from zero on each call, so edits and deletions need no adjustment of
    // their own.
    v.kekvTotal = v.kekvPaidTotal = v.kekvRestTotal = 0;
    TableDescr* lines = &ob::g_tRubFkekTable;
    rt::ScopeState keep(lines);
    rt::XTop(lines);
    while (rt::XNext(lines) != 0) {
        v.kekvTotal += ob::g_kekvLine.sm;
        v.kekvPaidTotal += ob::g_kekvLine.smOpl;
        v.kekvRestTotal += ob::g_kekvLine.smRest;
    }
}

bool CommitmentLineInfo(decl::keltrin::KEKVLineInfo& info) {
    info = {};
    info.commitment = ob::g_rubRec.rcd;
    info.obligation = ob::g_rubFin.rcd;
    return f_RubKEKVGetInfo_(ob::g_kekvLine.rkRcd, &info) != 0;
}

void TakeBaseDocumentSum() {
    const int64_t documentSum = g_named.smDoc;
    if (g_cargo.sumFromBaseDocument == 0 || documentSum == 0) return;
    TableDescr* lines = &ob::g_tRubFkekTable;
    ob::KekvLineRecord& line = ob::g_kekvLine;
    {
        // The block ends the guard before the current-line check further down, which needs the
        // original position back.
        rt::ScopeState keep(lines);
        rt::XTop(lines);
        if (rt::XNext(lines) == 0 || line.smOpl != 0) return;
        decl::keltrin::KEKVLineInfo info;
        if (CommitmentLineInfo(info) && info.rest != nullptr) rt::XFldAssign(&ob::g_kekvSmField, info.rest);
        if (line.sm == 0) return;
        // The line never exceeds the commitment's rest, nor the document it rests on.
        if (documentSum < line.sm) line.sm = documentSum;
        // Paid is 0 here, so the rest equals the sum. With a document of 1000 and a commitment
        // rest of 700 the line takes 700; with a document of 400 it takes 400.
        line.smRest = line.sm;
        rt::XUpdate(lines);
    }
    if (rt::XHasRecord(lines) != 0) rt::XLoadCurrent(lines);  // the buffer shows the current line again
    CalcTRubFKEKTotals();
    rt::XRefreshCtl(ObligationForm(), kKekvGrid);
}

int HasKekvLines() { return rt::YSize(&ob::g_tRubFkekTable); }

void f_LoadTRubFKEK_() { LoadTRubFKEK(); }

}  // namespace velta::brasko
