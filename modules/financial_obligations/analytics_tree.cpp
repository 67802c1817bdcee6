/*
 * Keeps the paid sums per card, the tree of cards with their ancestors and the page's totals in
 * step for the obligation in the record buffer. LoadRfoAnlPaid fills the paid rows and
 * RebuildRfoAnlTree reads them, so the load has to come first. LimitAnlTreeByKEKV lowers cards in
 * both the tree and the card lines, but does not recompute the page's totals. Each table has one
 * shared record buffer, so any walk or lookup replaces the fields another function may still be
 * reading.
 */
#include "analytics_tree.h"

#include <cstring>
#include <string>

#include "analytics_tables.h"
#include "card_tree.h"
#include "named_fields.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

constexpr int16_t kPaidKind = 1;  // tRubAnl rows paid through bank documents

// The paid sum of the card, read from the paid rows of tRubAnl.
int64_t PaidOnCard(int64_t card) {
    // A card without a paid row counts as 0; the sum left in the buffer by an earlier read must
    // not be used.
    TableDescr* sums = &ob::g_rubAnlTable;
    rt::XSelectIndex(sums, 2);
    rt::XPart(sums, 0, __FILE_NAME__, __LINE__);
    ob::g_rubAnl.rcdAnl = card;
    ob::g_rubAnl.cdDoc = kPaidKind;
    return rt::XGetKey(sums, __FILE_NAME__, __LINE__) != 0 ? ob::g_rubAnl.sm : 0;
}

// The rest is the distributed sum less the paid one: 100.00 with 30.00 paid leaves 70.00.
void SetPaidSums() {
    rt::XSelectIndex(&g_anlTreeTable, ob::kTreeByLevel);
    rt::XTop(&g_anlTreeTable);
    while (rt::XNext(&g_anlTreeTable) != 0) {
        g_anlTree.smP = PaidOnCard(g_anlTree.rcd);
        g_anlTree.smR = g_anlTree.sm - g_anlTree.smP;
        rt::XUpdate(&g_anlTreeTable);
    }
}

// The total comes from the card lines, since adding up the tree would count a card's money again
// in each ancestor.
void SumTotals() {
    NamedValues& v = g_named;
    v.analyticsTotal = 0;
    g_rfoAnl.paidTotal = 0;
    TableDescr* lines = &ob::g_tFinAnlTable;
    {
        rt::ScopeState keep(lines);
        rt::XTop(lines);
        while (rt::XNext(lines) != 0) v.analyticsTotal += ob::g_finAnl.sm;
    }
    // Index and position of the paid rows are changed without a guard here; the ScopeState in
    // RebuildRfoAnlTree puts them back.
    TableDescr* sums = &ob::g_rubAnlTable;
    rt::XSelectIndex(sums, 1);
    ob::g_rubAnl.cdDoc = kPaidKind;
    rt::XPart(sums, 1, __FILE_NAME__, __LINE__);
    rt::XTop(sums);
    while (rt::XNext(sums) != 0) g_rfoAnl.paidTotal += ob::g_rubAnl.sm;
    g_rfoAnl.restTotal = v.analyticsTotal - g_rfoAnl.paidTotal;
}

// For a blank text npos + 1 wraps to 0, so the whole copy is erased and the result is empty.
std::string Trimmed(const char* text) {
    std::string copy(text);
    copy.erase(copy.find_last_not_of(' ') + 1);
    copy.erase(0, copy.find_first_not_of(' '));
    return copy;
}

// The node of this code on the level, or 0.
int64_t NodeOfCode(const std::string& code, uint8_t level) {
    ob::SelectTreeLevel(level);
    while (rt::XNext(&g_anlTreeTable) != 0)
        if (Trimmed(g_anlTree.cd) == code) return g_anlTree.rcd;
    return 0;
}

// Lowers the card to the amount and takes the difference off as many ancestors as the tree has levels.
void CapCard(int64_t amount, uint8_t target) {
    // Taken before the buffer is overwritten, because the ancestors need the difference: a card
    // cut from 100.00 to 60.00 turns an ancestor's 250.00 into 210.00.
    const int64_t previous = g_anlTree.sm;
    ob::g_finAnl.rcdAnl = g_anlTree.rcd;
    if (rt::XGetKey(&ob::g_tFinAnlTable, __FILE_NAME__, __LINE__) != 0) {
        ob::g_finAnl.sm = amount;
        rt::XUpdate(&ob::g_tFinAnlTable);
    }
    g_anlTree.sm = g_anlTree.smR = amount;
    rt::XUpdate(&g_anlTreeTable);
    rt::ScopeState keep(&g_anlTreeTable);
    // Finding a parent loads its own rcdOwn, so each pass climbs one level; the walk ends at a
    // node without a parent or after target steps.
    for (uint8_t step = 0; step < target && ob::FindTreeNode(g_anlTree.rcdOwn); ++step) {
        g_anlTree.sm = g_anlTree.sm - previous + amount;
        g_anlTree.smR = g_anlTree.sm;
        rt::XUpdate(&g_anlTreeTable);
    }
}

}  // namespace

// Old paid rows go before the query runs, so after a failed query the cards count as unpaid. The
// result fields are those of the tRubAnl buffer itself, and each fetched row is ready to insert.
void LoadRfoAnlPaid() {
    TableDescr* sums = &ob::g_rubAnlTable;
    {
        rt::ScopeState keepSums(sums);
        rt::XSelectIndex(sums, 1);
        ob::g_rubAnl.cdDoc = kPaidKind;
        rt::XPart(sums, 1, __FILE_NAME__, __LINE__);
        rt::XTop(sums);
        while (rt::XNext(sums) != 0) rt::XDelete(sums);
    }
    rt::ScopeState keep(&ob::g_tFinAnlTable);
    ob::NamedQuery query(
        sql::kPaidByCard, {&ob::g_rubFinRcdField},
        {ob::FieldOf(*sums, "RubAnl_CdDoc"), ob::FieldOf(*sums, "RubAnl_RcdAnl"), ob::FieldOf(*sums, "RubAnl_Sm")});
    if (!query.Run()) return;
    while (query.Next()) {
        ob::g_rubAnl.docRcd = 0;
        rt::XInsert(sums);
    }
}

void RebuildRfoAnlTree() {
    rt::ScopeState keepTree(&g_anlTreeTable);
    rt::ScopeState keepSums(&ob::g_rubAnlTable);
    // Parents come first because carrying sums up follows them.
    ob::ApplyTreeParents(sql::kObligationCardTree, &ob::g_rubFinRcdField);
    SetPaidSums();
    ob::CarryPaidSumsUp();
    SumTotals();
}

void LimitAnlTreeByKEKV(const char* code, uint8_t level, uint8_t target, int64_t amount, int64_t parent) {
    if (level == 0 || target == 0 || level > target) return;
    // A copy is needed: the recursive call passes g_anlTree.cd, which the walk below overwrites.
    const std::string wanted = Trimmed(code);
    rt::ScopeState keepLines(&ob::g_tFinAnlTable);
    rt::ScopeState keepTree(&g_anlTreeTable);
    rt::XSelectIndex(&ob::g_tFinAnlTable, 1);
    const int64_t node = NodeOfCode(wanted, level);
    // The parent passed in matters only when the code is not found on its level.
    const int64_t filter = node != 0 ? node : parent;
    const bool onTarget = level == target;
    ob::SelectTreeLevel(onTarget ? level : level + 1);
    while (rt::XNext(&g_anlTreeTable) != 0) {
        // Children are told by their parent's code, the nodes of the target level by their own.
        if (!onTarget && filter != 0 && g_anlTree.rcdOwn != filter) continue;
        if (Trimmed(onTarget ? g_anlTree.cd : g_anlTree.cdOwn) != wanted) continue;
        if (g_anlTree.lvl < static_cast<int8_t>(target)) {
            // The inner call walks the same table, so this node's record is kept around it. From
            // level 1 with target 3, the children on level 2 each recurse once, and their children
            // on level 3 are capped.
            rt::ScopeRecBuf keepNode(&g_anlTreeTable);
            LimitAnlTreeByKEKV(g_anlTree.cd, static_cast<uint8_t>(g_anlTree.lvl), target, amount, 0);
        } else if (g_anlTree.sm > amount) {
            CapCard(amount, target);
        }
    }
}

uint8_t DeepestAnlTreeLevel() {
    rt::ScopeState keep(&g_anlTreeTable);
    for (int level = ob::kCardTreeLevels; level >= 1; --level) {
        ob::SelectTreeLevel(level);
        if (rt::XNext(&g_anlTreeTable) != 0) return static_cast<uint8_t>(level);
    }
    return 0;
}

// Sets parents only, for the cards of the commitment in the buffer; paid sums and totals stay as
// they are.
void FixAnlTreeParents() {
    ob::ApplyTreeParents(sql::kCommitmentCardTree, ob::FieldOf(ob::g_rubRecTable, "RubRec_Rcd"));
}

}  // namespace velta::brasko
