// The analytics distribution of the obligation being edited: the tree of its cards and their
// ancestors (SysVFAnlT), and the module fields of one line's edit and of the page's totals.
#pragma once

#include <cstdint>
#include <vector>

#include "card_edit.h"
#include "obligation_tables.h"
#include "velta/abi/fd.h"

namespace velta::brasko {

using obligations::AnalyticsTreeRecord;
using obligations::g_anlTree;
using obligations::g_anlTreeTable;

using obligations::AnalyticsEdit;
using obligations::g_anlContext;
using obligations::g_anlEdit;

// The page's totals and the sums of its current row; 6 decimals.
struct RfoAnalyticsSums {
    int64_t paidTotal;      // sRfoAnl_PaidI
    int64_t restTotal;      // sRfoAnl_RestI
    int64_t commitmentMax;  // sRub_FinAnlMax: the legal commitment's total on its cards
    int64_t rowPaid;        // sRfoAnl_Paid
    int64_t rowRest;        // sRfoAnl_Rest
};

extern RfoAnalyticsSums g_rfoAnl;

// The fields of the card edit and of the page, by name; null for another name.
MeroFD* AnalyticsField(const char* name);
// SysVFAnlT and the analytics fields, for the module's analytics dictionary.
std::vector<FdHead*> AnalyticsDictionaryEntries();

// TFinAnl and SysVFAnlT open, and empty, for an editor run.
class AnalyticsTables {
public:
    AnalyticsTables();
    ~AnalyticsTables();
    AnalyticsTables(const AnalyticsTables&) = delete;
    AnalyticsTables& operator=(const AnalyticsTables&) = delete;
};

}  // namespace velta::brasko
