// The rows of the DBF exports: one export query run into the export record, each row finished and
// handed to the layout-file layer.
#pragma once

#include <cstdint>
#include <functional>

#include "statements.h"

namespace velta::estimates {

// The indexes of _KSH_IMP's 26 sum fields (ImportSumFields), in the order the negation takes them.
enum ExportSum {
    kSumGeneral,   // IMPORG_SUTVG
    kSumSpecial,   // IMPORG_SUTVSG
    kSumServices,  // IMPORG_SUTVS
    kSumS101,
    kSumOther = kSumS101 + 4,  // IMPORG_SUTVD
    kSumS201,
    kSumRest = kSumS201 + 4,  // IMPORG_SUTVI
    kSumPlan,                 // IMPORG_SUTVR
    kSumMonth1,
    kExportSums = kSumMonth1 + 12,
};

int64_t ExportSumValue(int sum);

// How a query's rows are finished before they are written.
struct RowRules {
    bool derivedSums;  // SUTVS, SUTVD and SUTVI computed from the revenue-code sums
    bool withS204;     // SUTVD takes S204 too
    bool negate;       // every sum negated, after the derived ones
    // False for a row that is passed over.
    std::function<bool()> keep;
    // Sets a kept row's own fields before the sums are finished; may be empty.
    std::function<void()> fill;
};

// The export's parameters besides the module's: the net code whose lines are exported, the
// workstation whose marked certificates the change export takes and the site (QzICdSte) whose
// organisation's rows it may be narrowed to.
struct ExportQuery {
    const obligations::Statement& statement;
    int32_t topLevel;
    int32_t station = 0;
    int32_t site = 0;
};

// Runs the query and writes each kept row; the count of rows written, or -1 when a write failed
// (the file is then incomplete).
int64_t WriteExportRows(const ExportQuery& query, const RowRules& rules);

}  // namespace velta::estimates
