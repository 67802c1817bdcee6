/*
 * Moves through the analytics tree by node or by level, fills in parents from a query and adds
 * paid sums upwards.
 */
#include "card_tree.h"

#include "named_query.h"
#include "obligation_tables.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::obligations {

bool FindTreeNode(int64_t node) {
    rt::XSelectIndex(&g_anlTreeTable, kTreeByNode);
    // Lifts the restriction to one level that SelectTreeLevel sets, or a parent on another level
    // would not be found.
    rt::XPart(&g_anlTreeTable, 0, __FILE_NAME__, __LINE__);
    g_anlTree.rcd = node;
    return rt::XGetKey(&g_anlTreeTable, __FILE_NAME__, __LINE__) != 0;
}

void SelectTreeLevel(int level) {
    rt::XSelectIndex(&g_anlTreeTable, kTreeByLevel);
    g_anlTree.lvl = static_cast<int8_t>(level);
    rt::XPart(&g_anlTreeTable, 1, __FILE_NAME__, __LINE__);
    rt::XTop(&g_anlTreeTable);
}

void ApplyTreeParents(const Statement& statement, MeroFD* parameter) {
    rt::ScopeState keep(&g_anlTreeTable);
    NamedQuery query(statement, {parameter},
                     {FieldOf(g_anlTreeTable, "VFAnlT_Rcd"), FieldOf(g_anlTreeTable, "VFAnlT_RcdOwn")});
    if (!query.Run()) return;
    while (query.Next()) {
        // The query writes into the tree's own buffer, which the search then refills, so the
        // parent is kept aside.
        const int64_t parent = g_anlTree.rcdOwn;
        if (!FindTreeNode(g_anlTree.rcd)) continue;
        g_anlTree.rcdOwn = parent;
        rt::XUpdate(&g_anlTreeTable);
    }
}

void CarryPaidSumsUp() {
    for (int level = kCardTreeLevels; level >= 1; --level) {
        SelectTreeLevel(level);
        while (rt::XNext(&g_anlTreeTable) != 0) {
            const int64_t paid = g_anlTree.smP;
            // Restored at the end of each pass, so the level walk goes on after the jump to the
            // parent. A child with 30 paid turns a parent of 100 with 20 paid into 50 paid, rest
            // 50.
            rt::ScopeState keep(&g_anlTreeTable);
            if (!FindTreeNode(g_anlTree.rcdOwn)) continue;
            g_anlTree.smP += paid;
            g_anlTree.smR = g_anlTree.sm - g_anlTree.smP;
            rt::XUpdate(&g_anlTreeTable);
        }
    }
}

}  // namespace velta::obligations
