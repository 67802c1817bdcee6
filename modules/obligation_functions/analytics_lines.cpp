/*
 * Walks the analytic cards of a document's lines, one card per call, and finds the sum of a single
 * card. Commitments and obligations share First, Next and CardSum but keep separate walk states,
 * so one walk of each family can be open at once. First remembers the document and a bookmark;
 * Next sets the same restriction again and steps on from there. Document 0 turns each operation to
 * the open editor's temporary lines.
 */
#include "analytics_lines.h"

#include "card_lines.h"
#include "obligation_tables.h"
#include "result_field.h"
#include "table_walk.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/proc.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::keltrin {

namespace {

namespace ob = obligations;

rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;

constexpr uint32_t kByCard = 1;  // TFinAnl: FinAnl_RcdAnl

// One family's walk: the document, the bookmark of the current line (0: none), and whether the
// open editor's lines are walked.
struct AnalyticsWalk {
    int16_t docCode;
    int32_t document;
    int64_t bookmark;
    bool temporary;
};
// The state outlives the call, so a new First in a family drops the walk that family had open.
AnalyticsWalk g_commitmentWalk{kCommitmentDocCode, 0, 0, false};
AnalyticsWalk g_obligationWalk{ob::kObligationDocCode, 0, 0, false};

// The line read into the walk: its card, or 0 with the walk ended.
int64_t Take(AnalyticsWalk& walk, TableDescr* table, bool read) {
    // Either table is read through the one record g_finAnl, so the card is taken from there
    // whichever table was walked.
    walk.bookmark = read ? rt::XBookmark(table) : 0;
    return read ? ob::g_finAnl.rcdAnl : 0;
}

int64_t First(AnalyticsWalk& walk, int32_t document) {
    if (document != 0) {
        walk.document = document;
        walk.temporary = false;
        rt::ScopeState state(&ob::g_finAnlTable);
        RestrictToDocument(walk.docCode, document);
        rt::XTop(&ob::g_finAnlTable);
        return Take(walk, &ob::g_finAnlTable, rt::XNext(&ob::g_finAnlTable) != 0);
    }
    rt::ScopeState state(&ob::g_tFinAnlTable);
    SelectUnrestricted(&ob::g_tFinAnlTable, kByCard);
    rt::XTop(&ob::g_tFinAnlTable);
    // Without a temporary line the flag stays false, but the bookmark is then 0 and Next returns
    // before it picks a table.
    walk.temporary = rt::XNext(&ob::g_tFinAnlTable) != 0;
    return Take(walk, &ob::g_tFinAnlTable, walk.temporary);
}

int64_t Next(AnalyticsWalk& walk) {
    if (walk.bookmark == 0) return 0;
    TableDescr* table = walk.temporary ? &ob::g_tFinAnlTable : &ob::g_finAnlTable;
    rt::ScopeState state(table);
    if (walk.temporary)
        SelectUnrestricted(table, kByCard);
    else
        RestrictToDocument(walk.docCode, walk.document);
    // The walk resumes from the bookmarked line. When that line can no longer be reached, Take
    // sets the bookmark to 0 and the walk is over.
    return Take(walk, table, rt::XGotoBookmark(table, walk.bookmark) != 0 && rt::XNext(table) != 0);
}

// The card's sum among the document's lines (register sums through DEZORAV's currency), or among
// the open editor's; the field emptied when the card has no line.
MeroFD* CardSum(ResultField& result, int16_t docCode, int32_t document, int64_t card) {
    static MeroFD* const lineSum = FieldOf(ob::g_finAnlTable, "FinAnl_Sm");
    // Emptied before any search, so card 0 and a card without a line both return an empty field,
    // not the previous call's sum.
    MeroFD* sum = result.Emptied();
    if (card == 0) return sum;
    if (document == 0) {
        rt::ScopeState state(&ob::g_tFinAnlTable);
        SelectUnrestricted(&ob::g_tFinAnlTable, kByCard);
        // The key is searched by the value in the shared record, so the card has to be put there
        // first; this overwrites the record's card.
        ob::g_finAnl.rcdAnl = card;
        if (rt::XGetKey(&ob::g_tFinAnlTable, __FILE_NAME__, __LINE__) != 0) rt::XFldAssign(sum, lineSum);
        return sum;
    }
    rt::ScopeState state(&ob::g_finAnlTable);
    if (FindCardLine(docCode, document, card)) {
        rt::XFldAssign(sum, lineSum);
        // Converts in place, with the same field as source and target. The editor's lines above
        // skip this step.
        f_GetValSm_(nullptr, sum, sum);
    }
    return sum;
}

}  // namespace

int64_t UB_Anl_First_(int32_t commitment) { return First(g_commitmentWalk, commitment); }
int64_t UB_Anl_Next_() { return Next(g_commitmentWalk); }
int64_t FB_Anl_First_(int32_t obligation) { return First(g_obligationWalk, obligation); }
int64_t FB_Anl_Next_() { return Next(g_obligationWalk); }

MeroFD* UB_Anl_GetSm_(int32_t commitment, int64_t card) {
    // The static result is reused by each call, so the returned field holds this card's sum only
    // until the next call of this function.
    static ResultField result("pUBRet", kTypeSum, 8, kSumDecimals);
    return CardSum(result, kCommitmentDocCode, commitment, card);
}

MeroFD* FB_Anl_GetSm_(int32_t obligation, int64_t card) {
    static ResultField result("pFBRet", kTypeSum, 8, kSumDecimals);
    return CardSum(result, ob::kObligationDocCode, obligation, card);
}

}  // namespace velta::keltrin
