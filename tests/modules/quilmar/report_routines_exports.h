// The budget report engine's routines in TestQuilmarRoutines.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::test_quilmar_report {

// An engine loaded with the budget (sums only or not), then asked about dates, accounts and rows.
struct ReportRequest {
    int32_t budget;
    uint8_t sumsOnly;
    uint16_t dates[4];  // FindPeriod
    struct Account {
        int32_t account;
        int32_t side;
    } accounts[3];  // FindRowByAccount
    struct Row {
        uint32_t pathKey;
        int32_t type;
    } rows[3];  // FilterRow
};
struct ReportColumnView {
    uint16_t start;
    int32_t kind;
    int32_t line;
    uint32_t id;
    uint16_t from;
    uint16_t to;
    char caption[256];
};
struct ReportView {
    int32_t rebuilt;  // BuildPeriodColumns once more
    int32_t structure;
    int32_t count;
    ReportColumnView columns[64];
    uint16_t found[4];
    uint16_t foundFrom[4];
    uint16_t foundTo[4];
    int32_t accountLines[3];
    int32_t filterView;
    int32_t marks;
    int32_t filter[3];
};

// Postings added into the sums of an engine loaded with the budget, then the cells asked for.
struct SumsRequest {
    int32_t budget;
    struct Posting {
        uint16_t date;
        int64_t amount;  // 6 decimals
        int32_t currency;
        int64_t rate;  // 8 decimals
        int64_t debitItem;
        int64_t creditItem;
        uint8_t debitLine;
        uint8_t creditLine;
    } postings[6];
    int32_t postingCount;
    struct Item {
        int64_t item;
        uint32_t pathKey;
    } items[4];
    struct Cell {
        uint32_t pathKey;
        uint8_t kind;
        uint16_t period;
        uint8_t line;
        int64_t sum;  // the engine's answer
    } cells[6];
};

VELTA_PROCEDURE(TestQuilmarRoutines, f_ReportSums_, int32_t(SumsRequest* request));
VELTA_PROCEDURE(TestQuilmarRoutines, f_ReportEngine_, int32_t(const ReportRequest* request, ReportView* out));
// An engine clears the report tables of the budget (0: all of the workstation's), calls `between`,
// and is destroyed.
VELTA_PROCEDURE(TestQuilmarRoutines, f_ReportClear_, int32_t(int32_t budget, void (*between)(void*), void* context));
// The plan lines (of the line, all for 0) and plan balances of the budget: their row counts, the
// plan lines' keys in the order of their current index and the total of their amounts (6 decimals).
VELTA_PROCEDURE(TestQuilmarRoutines, f_ReportPlanLines_,
                int32_t(int32_t budget, int32_t line, int32_t* lines, int32_t* balances, int32_t* keys, int32_t width,
                        int64_t* planTotal));
// An engine loaded with the budget runs its full postings (or, with `compact`, the compact ones), maps
// posting items onto paths as the row build does, adds the full postings into its sums, and answers.
struct PostingsRequest {
    int32_t budget;
    uint8_t compact;
    struct Mapping {
        int32_t level;
        int64_t owner;
        int64_t element;
        uint32_t pathKey;
        int32_t mapped;  // the engine's answer: how many items it mapped
    } mappings[2];
    int32_t postings;  // rows of the postings statement, -1 when it did not run
    int32_t items;     // rows of the posting items, -1 when they did not run
    struct CompactRow {
        uint16_t date;
        int32_t account;
        int64_t item;
        int64_t amount;
        int16_t line;
    } compactRows[6];  // in the order of the compact postings' index
    struct ItemPath {
        int64_t item;
        uint32_t pathKey;  // FindRowByKey's answer
    } itemPaths[4];
    SumsRequest::Cell cells[6];
};
VELTA_PROCEDURE(TestQuilmarRoutines, f_ReportPostings_, int32_t(PostingsRequest* request));
// Fact cells of a data model (a quarter of months) that an engine is loaded with.
struct FactCell {
    uint16_t period;  // the start of the fact column's period
    uint32_t rowKey;
    int64_t amount;  // in the accounting currency's smallest unit
};
// An engine loaded with the budget (and a data model holding the facts, when there are any) fills the
// report tables; `between` is called before the engine ends, which empties them again. The answer is
// FillReportSums', and the engine's level count and row list size go to `levels` and `listed`.
VELTA_PROCEDURE(TestQuilmarRoutines, f_ReportFill_,
                int32_t(int32_t budget, const FactCell* facts, int32_t count, int32_t* levels, int32_t* listed,
                        void (*between)(void*), void* context));
// An engine loaded with the budget walks its rows lazily into a work base of BdjRepEx's shape: level
// 1 (rows after it), level 1 again, level 2 under the first row, then all levels into the emptied
// base; the last entry is how often the callback was called.
VELTA_PROCEDURE(TestQuilmarRoutines, f_ReportWalk_, int32_t(int32_t budget, int32_t* counts));
// An engine's report base of the budget's rows; the first row of level 1 has children A and B. After
// marking A's ancestors, B's ancestors, A's parent's subtree, and unmarking that subtree: the count
// of marked rows after each.
VELTA_PROCEDURE(TestQuilmarRoutines, f_ReportMarks_, int32_t(int32_t budget, int32_t* marked));
// An engine loaded with the budget opens its filter form's outline and answers the steps ("message
// level", by ";"), one line each: the answer, and the caption a step gave; the node keeps its key
// from step to step.
VELTA_PROCEDURE(TestQuilmarRoutines, f_FilterOutline_,
                int32_t(int32_t budget, const char* steps, char* out, uint32_t size));
// An engine made with the budget matches the budget lines without analytics to its paths; the
// answer is the number of plan lines (line, structure) it left unmatched.
VELTA_PROCEDURE(TestQuilmarRoutines, f_ReportMatch_, int32_t(int32_t budget));
// An engine loaded with the budget for sums only builds its rows (mapping the posting items onto
// them) and adds the postings up; every cell of its sums goes to the sink.
using CellSink = void(void* context, uint32_t pathKey, uint16_t period, uint8_t line, int64_t amount);
VELTA_PROCEDURE(TestQuilmarRoutines, f_ReportCells_, int32_t(int32_t budget, CellSink* sink, void* context));
// The name of statement "qwBdjStrSch" in two engines made one after the other.
VELTA_PROCEDURE(TestQuilmarRoutines, f_ReportEngineNames_, int32_t(char* first, char* second, int32_t width));

}  // namespace velta::decl::test_quilmar_report
