// The procedures of the test module TestObligationAnalytics: Brasko's analytics sums and checks,
// with the module's tables and record buffers, callable by name.
#pragma once

#include <cstdint>

#include "analytics_tables.h"
#include "named_fields.h"
#include "obligation_tables.h"
#include "velta/abi/fd.h"
#include "velta/proc.h"

namespace velta::decl::test_obligation_analytics {

// The module's tables and their record buffers.
struct AnalyticsData {
    brasko::AnalyticsEdit* edit;
    brasko::RfoAnalyticsSums* totals;
    brasko::NamedValues* named;
    TableDescr* tree;  // SysVFAnlT
    brasko::AnalyticsTreeRecord* node;
    TableDescr* lines;  // TFinAnl
    obligations::FinAnlRecord* line;
    TableDescr* sums;  // tRubAnl
    obligations::RubAnlRecord* sum;
    obligations::RubFinRecord* obligation;
};

VELTA_PROCEDURE(TestObligationAnalytics, f_Data_, AnalyticsData*());
VELTA_PROCEDURE(TestObligationAnalytics, f_CalcFinAnlRest_, int(uint8_t treeMode));
VELTA_PROCEDURE(TestObligationAnalytics, f_LimitFinAnlEdit_, void());
// LoadRfoAnlPaid, then RebuildRfoAnlTree.
VELTA_PROCEDURE(TestObligationAnalytics, f_LoadRfoAnl_, void());
VELTA_PROCEDURE(TestObligationAnalytics, f_CopyFieldsByName_, int(TableDescr* target, TableDescr* source));
VELTA_PROCEDURE(TestObligationAnalytics, f_LimitAnlTreeByKEKV_,
                void(const char* code, uint8_t level, uint8_t target, int64_t amount, int64_t parent));

}  // namespace velta::decl::test_obligation_analytics
