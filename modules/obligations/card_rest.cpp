#include "card_rest.h"

#include "card_edit.h"
#include "obligation_tables.h"
#include "velta/boxes.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::obligations {
namespace {

// The kernel's message of an over-distribution: the distributed total exceeds the document's amount.
constexpr MessageCode kOverDistributed{0x61100, 1};

int64_t Magnitude(int64_t value) { return value < 0 ? -value : value; }

// A reversal is only limited by a reversal: zero counts as positive.
bool ExceedsWithSameSign(int64_t value, int64_t limit) {
    return (value < 0) == (limit < 0) && Magnitude(value) > Magnitude(limit);
}

}  // namespace

int CalcFinAnlRest(uint8_t treeMode) {
    AnalyticsEdit& e = g_anlEdit;
    e.treeMode = treeMode;
    e.smAnl = 0;
    const int64_t edited = rt::XHasRecord(&g_anlTreeTable) != 0 ? g_anlTree.rcd : 0;
    TableDescr* lines = &g_tFinAnlTable;
    int64_t total = 0;
    {
        rt::ScopeRecBuf keepRecord(lines);
        rt::ScopeState keep(lines);
        rt::XTop(lines);
        while (rt::XNext(lines) != 0)
            if (treeMode == 0 || g_finAnl.rcdAnl != edited) total += g_finAnl.sm;
    }
    e.smAnl = total + e.smE;
    e.smOst = e.sumM - e.smAnl;
    if (!ExceedsWithSameSign(e.smAnl, e.sumM)) return 1;
    maltorn::s_MessBox_(kOverDistributed);
    return 0;
}

void LimitFinAnlEdit() {
    AnalyticsEdit& e = g_anlEdit;
    if (e.flg != 0 && ExceedsWithSameSign(e.smE, e.sumMP)) e.smE = e.sumMP;
}

}  // namespace velta::obligations
