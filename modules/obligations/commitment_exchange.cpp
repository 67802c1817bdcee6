/*
 * Moves a legal commitment between the RubRec and RubKEKV buffers and the working fields of its
 * editor, in the direction asked for. The header goes column by column through fields looked up by
 * name, and its sum through two procedures of its own. The lines go through the record buffers of
 * the two line tables, which serve as search key, row read and row to write alike. The caller must
 * have the commitment in g_rubRec and, for storing, the register day in g_rubD. Storing the header
 * fills the RubRec buffer but does not update that table here.
 */
#include "commitment_exchange.h"

#include <vector>

#include "commitment_header.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::obligations {
namespace {

rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
rt::Proxy<decl::dezorav::f_PutValSm_> f_PutValSm_;

// These are the live record buffers of tmKEKV and RubKEKV, not copies: XNext and a successful key
// lookup overwrite them, and inserts and updates take their content.
CommitmentKekvRecord& line = g_commitmentKekv;
RubKekvRecord& stored = g_rubKekv;

// The header's texts and dates: each RubRec column with its working field.
constexpr const char* kTextPairs[][2] = {
    {"RubRec_Vc", "sRub_Vc"},       {"RubRec_DcDate", "sRub_DcDate"}, {"RubRec_DcCd", "sRub_DcCd"},
    {"RubRec_KAgNm", "sRub_KAgNm"}, {"RubRec_KAgEg", "sRub_KAgEg"},   {"RubRec_Other", "sRub_Other"},
    {"RubRec_Predm", "sRub_Predm"}, {"RubRec_DtD", "sRub_DtD"},       {"RubRec_DtDBg", "sRub_DtDBg"},
};
// The rest of the header, but the sum, which goes through the currency conversion.
constexpr const char* kDocumentPairs[][2] = {
    {"RubRec_DcTpNum", "sRub_DcTpNum"}, {"RubRec_DcRcd", "sRub_DcRcd"}, {"RubRec_KAgRcd", "sRub_KAgRcd"},
    {"RubRec_OpRcd", "sRub_OpRcd"},     {"RubRec_CellX", "sRub_CellX"}, {"RubRec_CellY", "sRub_CellY"},
};

MeroFD* Column(const char* name) { return FieldOf(g_rubRecTable, name); }
MeroFD* LineField(const char* name) { return FieldOf(g_tmKekvTable, name); }

template <size_t N>
void CopyPairs(const char* const (&pairs)[N][2], int direction) {
    for (const auto& pair : pairs) {
        MeroFD* column = Column(pair[0]);
        MeroFD* working = CommitmentField(pair[1]);
        // Any direction other than kExchangeStore loads.
        if (direction == kExchangeStore) {
            rt::XFldAssign(column, working);
        } else {
            rt::XFldAssign(working, column);
        }
    }
}

void LoadLines(const Statement& kekvLines) {
    TableDescr* lines = &g_tmKekvTable;
    stored.recRcd = g_rubRec.rcd;
    {
        rt::ScopeState keep(lines);
        rt::XSelectIndex(lines, 1);
        // The old lines go even when the query then fails to run, so the editor never shows
        // another commitment's lines; the totals below come out as zero in that case.
        rt::XDeleteAll(lines);
        NamedQuery query(
            kekvLines, {Column("RubRec_Rcd")},
            {LineField("KEKV_Rcd"), LineField("KEKV_Cd"), LineField("KEKV_KEKRcd"), LineField("KEKV_Sm"),
             LineField("KEKV_Paid"), LineField("KEKV_Rest"), LineField("KEKV_OwP"), LineField("KEKV_KEKVNpp"),
             LineField("KEKV_Otz"), LineField("KEKV_RegNum"), LineField("KEKV_RegDat"), LineField("sRub_KEKVNm")});
        if (query.Run()) {
            while (query.Next()) {
                // Next has put the row into the line buffer through the result fields. The flag
                // and the two members set to zero here are not among the results and would
                // otherwise keep what the buffer held before.
                rt::XStrTrim(line.cd);
                line.eraseFlg = 0;
                line.rcdScrk = 0;
                line.smScrk = 0;
                rt::XInsert(lines);
            }
        }
    }
    CalcCommitmentKekvTotals();
}

bool InLines(int32_t rcd) {
    // The number is written into the line buffer as the search key, so the current line is lost.
    // The caller must have selected the index of tmKEKV that is keyed by this number.
    line.rcd = rcd;
    return rt::XFastGetKey(&g_tmKekvTable, __FILE_NAME__, __LINE__) != 0;
}

// Works in two passes: the first updates or inserts a stored row for each editor line, the second
// deletes the commitment's stored rows that no editor line refers to.
void StoreLines() {
    TableDescr* lines = &g_tmKekvTable;
    TableDescr* kekv = &g_rubKekvTable;
    rt::ScopeState keepLines(lines);
    rt::ScopeState keepStored(kekv);
    rt::XSelectIndex(kekv, 2);
    rt::XPart(kekv, 0, __FILE_NAME__, __LINE__);
    rt::XTop(lines);
    while (rt::XNext(lines) != 0) {
        bool found = false;
        // Number 0 marks a line that was never stored, so no lookup is made. A line whose number
        // is no longer found in RubKEKV is inserted as a new row too.
        if (line.rcd != 0) {
            stored.rcd = line.rcd;
            found = rt::XFastGetKey(kekv, __FILE_NAME__, __LINE__) != 0;
        }
        if (!found) {
            // A new row starts from an empty buffer, or it would inherit members of the row
            // handled before it. A found row is not cleared, so whatever is not assigned below
            // keeps its stored value.
            rt::XClearRecord(kekv);
            stored.recRcd = g_rubRec.rcd;
        }
        stored.dRcd = g_rubRec.dRcd;
        stored.kekRcd = line.kekRcd;
        stored.kekSm = line.sm;
        stored.owP = line.owP;
        stored.kekNpp = line.kekvNpp;
        stored.otz = line.otz;
        rt::XFldAssign(FieldOf(*kekv, "RubKEK_RegNum"), LineField("KEKV_RegNum"));
        stored.regDat = line.regDat;
        stored.rcdOu = g_rubD.ouRcd;
        stored.year = g_rubD.year;
        if (found) {
            rt::XUpdate(kekv);
        } else if (rt::XInsertRecord(kekv) != 0) {
            // The new row's number goes back into the editor line. Without it the second pass
            // would not find the row among the lines and would delete what was just inserted, and
            // the next store would insert it again.
            line.rcd = stored.rcd;
            rt::XUpdate(lines);
        }
    }
    // The commitment's stored lines that no line of the editor has any more.
    rt::XSelectIndex(kekv, 1);
    // InLines searches by line number through this index.
    rt::XSelectIndex(lines, 4);
    // The key is set again because the first pass has changed the buffer. It confines the walk to
    // this commitment; rows of other commitments have no line in the editor and would be taken for
    // deleted ones.
    stored.recRcd = g_rubRec.rcd;
    rt::XPart(kekv, 1, __FILE_NAME__, __LINE__);
    std::vector<int64_t> gone;
    rt::XTop(kekv);
    while (rt::XNext(kekv) != 0) {
        const int64_t bookmark = rt::XBookmark(kekv);
        if (stored.rcd != 0 && !InLines(stored.rcd)) gone.push_back(bookmark);
    }
    for (int64_t bookmark : gone)
        if (rt::XGotoBookmark(kekv, bookmark) != 0) rt::XDelete(kekv);
    rt::XPart(kekv, 0, __FILE_NAME__, __LINE__);
}

// Removes each line flagged as erased from both tables. Changes to the other lines are not written
// here; that is the work of StoreLines.
void StoreErased() {
    TableDescr* lines = &g_tmKekvTable;
    TableDescr* kekv = &g_rubKekvTable;
    rt::ScopeState keepStored(kekv, 2);
    rt::XSelectIndex(kekv, 2);
    std::vector<int64_t> erased;
    rt::XTop(lines);
    while (rt::XNext(lines) != 0) {
        if (line.eraseFlg == 0) continue;
        erased.push_back(rt::XBookmark(lines));
        stored.rcd = line.rcd;
        // A flagged line with number 0 has no stored row and just leaves the editor.
        if (line.rcd != 0 && rt::XFastGetKey(kekv, __FILE_NAME__, __LINE__) != 0) rt::XDelete(kekv);
    }
    for (int64_t bookmark : erased)
        if (rt::XGotoBookmark(lines, bookmark) != 0) rt::XDelete(lines);
}

void ExchangeDocument(const Statement& kekvLines, int direction) {
    CopyPairs(kTextPairs, direction);
    CopyPairs(kDocumentPairs, direction);
    if (direction == kExchangeStore) {
        // The owning day, its date and its organisation come from the register day's buffer, not
        // from working fields, so g_rubD must be positioned before storing.
        g_rubRec.dRcd = g_rubD.rcd;
        g_rubRec.dtRub = g_rubD.date;
        g_rubRec.rcdOu = g_rubD.ouRcd;
        // The target is the second argument in both calls: storing fills the column from the
        // working field, loading the working field from the column.
        f_PutValSm_(nullptr, Column("RubRec_DcSm"), CommitmentField("sRub_DcSm"));
        StoreErased();
    } else {
        f_GetValSm_(nullptr, CommitmentField("sRub_DcSm"), Column("RubRec_DcSm"));
        LoadLines(kekvLines);
    }
}

}  // namespace

// Sums afresh from zero, so it can be called after any change to the lines: sums of 100 and 250
// give a kekvTotal of 350. A line flagged as erased still counts until StoreErased removes it. The
// walk overwrites the line buffer.
void CalcCommitmentKekvTotals() {
    CommitmentHeader& header = g_commitmentHeader;
    header.kekvTotal = header.kekvPaidTotal = header.kekvRestTotal = 0;
    TableDescr* lines = &g_tmKekvTable;
    rt::ScopeState keep(lines);
    rt::XTop(lines);
    while (rt::XNext(lines) != 0) {
        header.kekvTotal += line.sm;
        header.kekvPaidTotal += line.paid;
        header.kekvRestTotal += line.rest;
    }
}

void UobExchange(const Statement& kekvLines, int mode, int direction) {
    switch (mode) {
        case kExchangeLines:
            if (direction == kExchangeStore) {
                StoreLines();
            } else {
                LoadLines(kekvLines);
            }
            break;
        case kExchangeTexts:
            CopyPairs(kTextPairs, direction);
            break;
        case kExchangeDocument:
            ExchangeDocument(kekvLines, direction);
            break;
        case kExchangeErased:
            if (direction == kExchangeStore) StoreErased();
            break;
        default:
            break;
    }
}

}  // namespace velta::obligations
