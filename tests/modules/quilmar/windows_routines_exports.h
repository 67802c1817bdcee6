// The budget windows' routines in TestQuilmarRoutines: field holders, sum arithmetic and the header
// cache, run on the module's own state.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::test_quilmar_windows {

// What the header cache answered; a getter that threw leaves its value and notes the code.
struct HeaderView {
    char jrnCd[64];
    char jrnNm[256];
    char nmr[256];
    char summaryNmr[256];
    uint16_t datStart;
    int32_t strType, stat, tmpl, cntr;
    int16_t co;
    int32_t perTypG, perTypP;
    uint8_t currency;
    int32_t loadThrew, perTypPThrew, currencyThrew;
    int32_t structureAfter;
    // The module's own Bdj_Rcd after the reads; the routine sets it to 4242 first.
    int32_t moduleBdjRcd;
};

// One step of a script over a budget data model (horizon 104, columns 101); `result` is what the
// step answers.
struct CellStep {
    enum Action : int32_t {
        kRegister,    // a column of (date, kind): its id
        kAddSum,      // TBdjData::AddSum(column, row, amount, operation)
        kPut,         // the first store's PutCell(date, kind, column, row, amount, operation): 1 when done
        kGetSum1,     // the first store's cell (column, row)
        kClearFacts,  // TBdjData::ClearFacts
        kPush,        // the first store's PushSnapshot(none)
        kPop,         // the first store's PopSnapshot
        kCollect,     // the first store's slots of kind `operation` collected: their count, the last value in `amount`
        kReset,       // TBdjData::ResetColumns(operation, row)
        kAddSumLocked,  // TBdjData::AddSumLocked(column, amount, operation, row)
        kGetSum2,       // the second store's cell (column, row)
    };
    Action action;
    uint16_t date;
    int32_t kind;
    uint32_t column;
    uint32_t row;
    int64_t amount;
    int32_t operation;
    int64_t result;
};

// A text holder (0 local, 1 run-time) of that size given the text; its value into `out`.
VELTA_PROCEDURE(TestQuilmarRoutines, f_HolderText_,
                int32_t(int32_t runTime, int32_t size, const char* text, char* out, int32_t width));
// A local text holder made from the descriptor (or none); its name and value into the buffers; answers its size.
VELTA_PROCEDURE(TestQuilmarRoutines, f_HolderFromField_,
                int32_t(const MeroFD* source, char* name, char* value, int32_t width));
// Two sum holders: 0 copy, 1 add, 2 subtract the source into the target; 3 multiply, 4 divide it
// through a named stack. Answers the target; `depth` gets what was left on the module's stack.
VELTA_PROCEDURE(TestQuilmarRoutines, f_SumArithmetic_,
                int64_t(int32_t operation, int64_t target, uint8_t targetDecimals, int64_t source,
                        uint8_t sourceDecimals, int32_t* depth));
// A copy of a sum holder of 6 decimals holding the value: the copy's value, and 1 when it has no descriptor.
VELTA_PROCEDURE(TestQuilmarRoutines, f_SumHolderCopy_, int64_t(int64_t value, int32_t* withoutDescriptor));
// Two unique run-time holders of that kind (0 text, 1 sum) named alike: the names they registered.
VELTA_PROCEDURE(TestQuilmarRoutines, f_UniqueFieldNames_,
                int32_t(int32_t kind, const char* name, char* first, char* second, int32_t width));
// A 4-byte local holder bound (GetFD) and given the value through a FldRef; answers what its
// descriptor's storage holds, -1 when the descriptor does not point at the holder's value.
VELTA_PROCEDURE(TestQuilmarRoutines, f_BoundHolder_, int32_t(int32_t value));
// Builds fields and destroys the first `destroyed` of them.
VELTA_PROCEDURE(TestQuilmarRoutines, f_BuildFields_, int32_t(int32_t built, int32_t destroyed));
// A pointer list after adding the items: its count; its array into `out` (count entries).
VELTA_PROCEDURE(TestQuilmarRoutines, f_PtrList_, int32_t(MeroFD* const* items, int32_t n, MeroFD** out));
// The codes as an "in" list into `text`; answers the count.
VELTA_PROCEDURE(TestQuilmarRoutines, f_CodeList_, int32_t(const uint16_t* codes, int32_t n, char* text, int32_t width));
// The header cache of the budget read through its getters, calling `between` after the first.
VELTA_PROCEDURE(TestQuilmarRoutines, f_BudgetHeader_,
                int32_t(int32_t budget, int32_t structure, void (*between)(void*), void* context, HeaderView* out));

// A model's period columns laid out over the structure's fact sources, with or without a grid.
struct ColumnsRequest {
    int32_t horizon;
    int32_t columnPeriod;
    uint16_t start;
    int32_t structure;
    uint8_t showFact;
    int32_t withGrid;
    // A second model takes the first's set-up and is destroyed before the view is read.
    int32_t secondModel;
    uint16_t probes[4];  // dates for FindPeriodByDate
};
struct ColumnView {
    uint32_t id;
    int32_t kind;  // the first store's, 0 for an unregistered column
    uint16_t from;
    uint16_t to;
    int32_t source;  // the module-wide column info's, -2 without an entry
    uint8_t hideDeviation;
    uint16_t gridFlags;     // the grid field record's, 0 without one
    int32_t decimals;       // the grid field's, -1 without one
    int32_t shownDecimals;  // the grid field's, -1 without one
    char caption[256];      // the grid field record's
};
struct ColumnsView {
    int32_t built;
    uint32_t colIdEnd;
    int32_t gridCreated;
    uint32_t found[4];
    int32_t tableEntries;  // the module-wide column info's
    int32_t count;
    ColumnView columns[96];
};
// Stored rows read into a model built as f_BudgetColumns_ builds it.
struct RowsRequest {
    ColumnsRequest columns;
    int32_t budget;
    uint8_t noPlan;
    int32_t withSums;
    struct Probe {
        uint32_t column;
        uint32_t row;
        int64_t value;  // the first store's cell
    } probes[5];
};
struct RowsView {
    int32_t answer;
    int32_t sumCount;
    struct Sum {
        int32_t line;
        uint16_t date;
        int32_t kind;
        int64_t value;
    } sums[16];
    int32_t textCount;
    uint32_t textKeys[8];
    char texts[8][64];
    int32_t adjustedCount;
    uint32_t adjusted[8];
    int32_t hasLine77;  // TBdjData::HasKey(77)
};

VELTA_PROCEDURE(TestQuilmarRoutines, f_BudgetColumns_, int32_t(const ColumnsRequest* request, ColumnsView* out));
VELTA_PROCEDURE(TestQuilmarRoutines, f_BudgetRows_, int32_t(RowsRequest* request, RowsView* out));

// One line's column fields and totals recomputed on a model built as f_BudgetColumns_ builds it.
struct RecalcRequest {
    ColumnsRequest columns;
    uint32_t line;
    struct Put {
        uint32_t column;
        int64_t value;
    } puts[6];
    uint32_t notedColumn;   // the line's cell in it has a note
    uint32_t markedColumn;  // the line's cell in it is marked
    uint32_t probes[6];     // columns whose fields are read after
};
struct RecalcView {
    int64_t values[6];
};
VELTA_PROCEDURE(TestQuilmarRoutines, f_RecalcLine_, int32_t(const RecalcRequest* request, RecalcView* out));
// The form TST\wBdjGrid runs; at its opening a model lays out the columns of the request in its grid
// 0x9000001 and binds their display fields; the form's end code.
VELTA_PROCEDURE(TestQuilmarRoutines, f_BindColumns_, int32_t(const ColumnsRequest* request));

// A cell edit queued for the budget's save.
struct PlanEditStep {
    int32_t commitKind;
    int32_t budget;
    uint16_t begin;
    uint16_t end;
    int32_t line;
    int64_t sum;  // 6 decimals
    const char* note;
};
// Queues the edits and saves them: what the save answered; `pending` gets the edits left queued.
VELTA_PROCEDURE(TestQuilmarRoutines, f_PlanCommit_, int32_t(const PlanEditStep* edits, int32_t n, int32_t* pending));

// A budget data loader over the cached budget: its read, optionally its loads, and the range maps of a
// line key.
struct LoaderRequest {
    int32_t budget;
    int32_t dropFirst;     // the budget's header was saved: its entry is dropped before the read
    uint16_t exportStart;  // non-zero: the scan and export chain's read over these dates
    uint16_t exportEnd;
    int32_t loadAll;
    uint32_t key;  // 0: every entry
};
struct LoaderView {
    int32_t cached;  // the cache held an entry of the budget before the read
    int32_t read;
    int32_t loaded;
    uint16_t start;  // the cache entry's dates
    uint16_t end;
    int32_t periodCount;
    uint16_t periods[64][2];
    int32_t factEntries;  // every entry of the range, and their amounts' total
    int64_t factTotal;
    int32_t factCount;
    struct Fact {
        uint16_t period;  // its start
        int16_t line;
        int64_t amount;
    } facts[16];
    int32_t postingCount;
    struct Posting {
        uint16_t period;
        int32_t bookmark;
    } postings[16];
};
VELTA_PROCEDURE(TestQuilmarRoutines, f_DataLoader_, int32_t(const LoaderRequest* request, LoaderView* out));

// Each sum a model of the period set-up reads from the budget's stored rows (ReadRows with sums), handed
// to `row`; answers what ReadRows answered.
using RowSumSink = void(void* context, int32_t line, uint16_t date, int32_t kind, int64_t value);
VELTA_PROCEDURE(TestQuilmarRoutines, f_StoredRowSums_,
                int32_t(int32_t budget, int32_t structure, int32_t horizon, int32_t columnPeriod, uint16_t start,
                        RowSumSink* row, void* context));
// Each fact entry of the budget's loader after BdjRead and LoadAll, handed to `fact`; answers what
// LoadAll answered.
using FactSink = void(void* context, uint32_t key, uint16_t period, int16_t line, int64_t amount);
VELTA_PROCEDURE(TestQuilmarRoutines, f_LoaderFacts_, int32_t(int32_t budget, FactSink* fact, void* context));

// Runs the steps on a new model, filling each step's result; answers 1.
VELTA_PROCEDURE(TestQuilmarRoutines, f_CellScript_, int32_t(CellStep* steps, int32_t n));

}  // namespace velta::decl::test_quilmar_windows
