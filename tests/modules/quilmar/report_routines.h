// The export entries of the budget report engine's routines, which the test module's list takes in.
#pragma once

#include "report_routines_exports.h"

namespace velta::test_quilmar {

int32_t ReportEngine(const decl::test_quilmar_report::ReportRequest* request,
                     decl::test_quilmar_report::ReportView* out);
int32_t ReportSums(decl::test_quilmar_report::SumsRequest* request);
// `between` is called unconditionally and must not be null; `context` is handed to it unchanged.
int32_t ReportClear(int32_t budget, void (*between)(void*), void* context);
int32_t ReportPlanLines(int32_t budget, int32_t line, int32_t* lines, int32_t* balances, int32_t* keys, int32_t width,
                        int64_t* planTotal);
int32_t ReportPostings(decl::test_quilmar_report::PostingsRequest* request);
// `facts` is read only for `count` entries, so it may be null when `count` is 0.
int32_t ReportFill(int32_t budget, const decl::test_quilmar_report::FactCell* facts, int32_t count, int32_t* levels,
                   int32_t* listed, void (*between)(void*), void* context);
// `counts` needs room for 5 entries: four row counts, then the callback total.
int32_t ReportWalk(int32_t budget, int32_t* counts);
// `marked` needs room for 4 entries, one for each marking step.
int32_t ReportMarks(int32_t budget, int32_t* marked);
int32_t FilterOutline(int32_t budget, const char* steps, char* out, uint32_t size);
int32_t ReportMatch(int32_t budget);
// The sink is called once for each cell, before the routine returns.
int32_t ReportCells(int32_t budget, decl::test_quilmar_report::CellSink* sink, void* context);
int32_t ReportEngineNames(char* first, char* second, int32_t width);

}  // namespace velta::test_quilmar
