/*
 * Works out what the financial obligations have taken from each card of the commitment's tree,
 * what is left, and the totals in g_working. LoadUobFinAnlSums fills tRubAnl first;
 * RecalcUobAnlSums then reads those sums and adds the offered rests to the same table, told apart
 * by RubAnl_CdDoc. Loading wipes the rests too, so a recalculation has to follow it. The walks go
 * through shared record buffers, which moving a table overwrites.
 */
#include "commitment_analytics.h"

#include "card_tree.h"
#include "dictionaries.h"
#include "document_run.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;

enum SumsIndex : uint32_t { kSumsByKind = 1, kSumsByCardAndKind = 2, kSumsByCard = 3 };

MeroFD* CommitmentId() { return ob::FieldOf(ob::g_rubRecTable, "RubRec_Rcd"); }

// What the commitment's obligations hold on the card; false when no row of the card says so.
bool PaidOnCard(int64_t card, int64_t& paid) {
    TableDescr* sums = &ob::g_rubAnlTable;
    rt::XSelectIndex(sums, kSumsByCard);
    ob::g_rubAnl.rcdAnl = card;
    // The loop below never compares the card, so this restriction to the key just put in the
    // buffer is what confines it to one card.
    rt::XPart(sums, 1, __FILE_NAME__, __LINE__);
    rt::XTop(sums);
    bool found = false;
    paid = 0;
    while (rt::XNext(sums) != 0) {
        // Rests offered by an earlier recalculation lie under the same card. Counted as paid, they
        // would spoil the next run: a card of 1000 with 300 taken offers 700, and would then show
        // 1000 paid and nothing left.
        if (ob::g_rubAnl.cdDoc == kOfferedCardRest) continue;
        paid += ob::g_rubAnl.sm;
        found = true;
    }
    return found;
}

void OfferRest(int64_t card, int64_t rest) {
    TableDescr* sums = &ob::g_rubAnlTable;
    rt::XSelectIndex(sums, kSumsByCardAndKind);
    // PaidOnCard leaves the table restricted to one card; the lookup starts from the whole table
    // again.
    rt::XPart(sums, 0, __FILE_NAME__, __LINE__);
    ob::g_rubAnl.rcdAnl = card;
    ob::g_rubAnl.cdDoc = kOfferedCardRest;
    const bool found = rt::XGetKey(sums, __FILE_NAME__, __LINE__) != 0;
    // Set after the lookup, which loads the found row into the same buffer and would overwrite the
    // new rest.
    ob::g_rubAnl.sm = rest;
    if (found) {
        rt::XUpdate(sums);
        return;
    }
    ob::g_rubAnl.rcdAnl = card;
    ob::g_rubAnl.cdDoc = kOfferedCardRest;
    ob::g_rubAnl.docRcd = 0;
    rt::XInsert(sums);
}

void SetOwnPaidSums() {
    TableDescr* tree = &ob::g_anlTreeTable;
    ob::AnalyticsTreeRecord& node = ob::g_anlTree;
    rt::XSelectIndex(tree, ob::kTreeByLevel);
    rt::XPart(tree, 0, __FILE_NAME__, __LINE__);
    rt::XTop(tree);
    while (rt::XNext(tree) != 0) {
        int64_t paid = 0;
        // Assigned, not added, so a repeated run starts from the card's own sum and not from the
        // last roll-up.
        node.smP = PaidOnCard(node.rcd, paid) ? paid : 0;
        node.smR = node.sm - node.smP;
        rt::XUpdate(tree);
        OfferRest(node.rcd, node.smR);
    }
}

void SumTotals() {
    WorkingValues& w = g_working;
    w.rubAnlTotal = 0;
    w.rubAnlPaidTotal = 0;
    // The total comes from the breakdown lines, not from the tree, where the roll-up puts the
    // children's paid sums on their ancestors as well.
    TableDescr* lines = &ob::g_tFinAnlTable;
    if (rt::XIsOpen(lines) != 0) {
        rt::ScopeState keep(lines);
        rt::XTop(lines);
        while (rt::XNext(lines) != 0) w.rubAnlTotal += ob::g_finAnl.sm;
    }
    TableDescr* sums = &ob::g_rubAnlTable;
    rt::XSelectIndex(sums, kSumsByKind);
    rt::XPart(sums, 0, __FILE_NAME__, __LINE__);
    rt::XTop(sums);
    while (rt::XNext(sums) != 0)
        if (ob::g_rubAnl.cdDoc != kOfferedCardRest) w.rubAnlPaidTotal += ob::g_rubAnl.sm;
    w.rubAnlRestTotal = w.rubAnlTotal - w.rubAnlPaidTotal;
}

TableDescr* g_runTree = nullptr;

}  // namespace

void LoadUobFinAnlSums() {
    TableDescr* sums = &ob::g_rubAnlTable;
    rt::ScopeState keep(sums);
    // Emptied before the query runs, so a failed query leaves no sums of another commitment
    // behind.
    rt::XDeleteAll(sums);
    ob::NamedQuery query(
        sql::kCardSumsOfObligations, {CommitmentId()},
        {ob::FieldOf(*sums, "RubAnl_CdDoc"), ob::FieldOf(*sums, "RubAnl_RcdAnl"), ob::FieldOf(*sums, "RubAnl_Sm")});
    if (!query.Run()) return;
    while (query.Next()) {
        ob::g_rubAnl.docRcd = 0;
        rt::XInsert(sums);
    }
}

void RecalcUobAnlSums() {
    rt::ScopeState keepTree(&ob::g_anlTreeTable);
    rt::ScopeState keepSums(&ob::g_rubAnlTable);
    // Parents come first because the roll-up climbs by them, and own sums before the roll-up, so
    // the rests offered are those of the single cards.
    ob::ApplyTreeParents(sql::kCommitmentCardTree, CommitmentId());
    SetOwnPaidSums();
    ob::CarryPaidSumsUp();
    SumTotals();
}

TableDescr* f_GetCurUrAnlDataset_() { return g_run.editorOpen != 0 ? g_runTree : nullptr; }

RunCardTree::RunCardTree() {
    TableDescr* tree = &ob::g_anlTreeTable;
    if (rt::XIsOpen(tree) == 0) rt::XOpenEx(tree, 2);
    rt::XDeleteAll(tree);
    g_runTree = tree;
}

RunCardTree::~RunCardTree() {
    // Dropped before the table closes, so f_GetCurUrAnlDataset_ cannot hand out a closed tree.
    g_runTree = nullptr;
    if (rt::XIsOpen(&ob::g_anlTreeTable) != 0) rt::XClose(&ob::g_anlTreeTable);
}

}  // namespace velta::savrel
