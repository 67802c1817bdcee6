// The filter form's marks of report rows: a path is marked while one of its descendants is. A mark is
// kept under the row's path key, which the form saves and which 1905 marks every row by.
#include "budget_tables.h"
#include "report_engine.h"
#include "velta/abi/procs/quentar.h"
#include "velta/proc.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

constexpr uint32_t kByParent = 3;
constexpr uint32_t kByPath = 4;

// The tree rows under the parent path by bookmark and path key, read before any is marked.
std::vector<std::pair<int64_t, uint32_t>> Children(TableDescr* base, uint32_t parentKey) {
    std::vector<std::pair<int64_t, uint32_t>> children;
    rt::XSelectIndex(base, kByParent);
    g_bdjRepEx = {};
    g_bdjRepEx.crcPRcd = static_cast<int32_t>(parentKey);
    rt::XRange(base, 2, __FILE_NAME__, __LINE__);
    rt::XTop(base);
    while (rt::XNext(base) != 0) children.emplace_back(rt::XBookmark(base), static_cast<uint32_t>(g_bdjRepEx.crcRcd));
    rt::XRange(base, 0, __FILE_NAME__, __LINE__);
    return children;
}

}  // namespace

bool IsPathMarked(int32_t pathKey) {
    static rt::Proxy<decl::quentar::s_IsRecordMarkedAbs_> s_IsRecordMarkedAbs_;
    return s_IsRecordMarkedAbs_(CBldBdjTreeAndCrc32::kMarkSet, pathKey) != 0;
}

void MarkPath(int32_t pathKey, int mark) {
    static rt::Proxy<decl::quentar::s_MarkRecordAbs_> s_MarkRecordAbs_;
    s_MarkRecordAbs_(CBldBdjTreeAndCrc32::kMarkSet, pathKey, pathKey, mark);
}

void CBldBdjTreeAndCrc32::MarkSubtree(uint32_t pathKey, int mark) {
    if (reportBase_ == nullptr) return;
    for (const auto& [bookmark, child] : Children(reportBase_, pathKey)) {
        rt::XGotoBookmark(reportBase_, bookmark);
        MarkPath(g_bdjRepEx.crcRcd, mark);
        MarkSubtree(child, mark);
    }
}

void CBldBdjTreeAndCrc32::MarkAncestors(uint32_t pathKey, int mark) {
    if (reportBase_ == nullptr) return;
    // Each step goes one level up, so a path has at most as many steps as there are levels.
    for (int32_t step = 0; step <= union_.LevelCount(); ++step) {
        rt::XSelectIndex(reportBase_, kByPath);
        g_bdjRepEx = {};
        g_bdjRepEx.crcRcd = static_cast<int32_t>(pathKey);
        if (rt::XGetKey(reportBase_, __FILE_NAME__, __LINE__) == 0) return;
        const int64_t self = rt::XBookmark(reportBase_);
        const auto parentKey = static_cast<uint32_t>(g_bdjRepEx.crcPRcd);
        if (parentKey != 0)
            for (const auto& [bookmark, sibling] : Children(reportBase_, parentKey))
                if (bookmark != self && IsPathMarked(static_cast<int32_t>(sibling))) return;
        rt::XGotoBookmark(reportBase_, self);
        MarkPath(g_bdjRepEx.crcRcd, mark);
        if (parentKey == 0) return;
        pathKey = parentKey;
    }
}

}  // namespace velta::budget
