// The analytics distribution of the obligation being edited: the tree of its cards and their
// ancestors (SysVFAnlT), and the module fields of one line's edit and of the page's totals.
#pragma once

#include <cstdint>
#include <vector>

#include "obligation_tables.h"
#include "velta/abi/fd.h"
#include "velta/abi/procs/hadrel.h"
#include "velta/abi/utf8.h"

namespace velta::brasko {

using obligations::AnalyticsTreeRecord;
using obligations::g_anlTree;
using obligations::g_anlTreeTable;

// Sums with 6 decimals.
struct AnalyticsEdit {
    int64_t sm;     // tFinAnl_Sm: the card's amount before the edit
    int64_t smE;    // tFinAnl_SmE: the amount being edited
    int64_t smAnl;  // tFinAnl_SmAnl: distributed total
    int64_t smOst;  // tFinAnl_SmOst: rest
    int64_t sumM;   // tFinAnl_SumM: the largest distributable sum
    int64_t sumMP;  // tFinAnl_SumMP: the limit per card
    uint8_t flg;    // tFinAnl_Flg: the limit per card is in force
    uint8_t treeMode;
    int64_t paidTotal;      // sRfoAnl_PaidI
    int64_t restTotal;      // sRfoAnl_RestI
    int64_t commitmentMax;  // sRub_FinAnlMax: the legal commitment's total on its cards
    // Display fields of the page's current row.
    char cardName[TextBytes(320)];  // tFinAnl_CrdNm
    int64_t rowPaid;                // sRfoAnl_Paid
    int64_t rowRest;                // sRfoAnl_Rest
};

extern AnalyticsEdit g_anlEdit;
// The card engine's context of the page and the card form.
extern decl::hadrel::AnlEditState g_anlContext;

// The module fields of the edit and of the page's row, by name; null for another name.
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
