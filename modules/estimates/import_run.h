// What the module's two universal-import hooks share: the record checks against the organisation
// network and the classification dictionaries, the revenue-code lookup and the replace mode's
// deletion, over the read loop and protocol lines of the obligation library's import_hooks.h.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "bilingual.h"
#include "import_hooks.h"
#include "import_record.h"
#include "import_statements.h"
#include "import_stop.h"
#include "statement.h"
#include "velta/abi/fd.h"

namespace velta::estimates {

// The form of the statement for the current server type.
const obligations::Statement& ForServer(const sql::DialectStatement& statement);

// What the checks found of a record; a record is written only when it is good.
struct CheckedRecord {
    bool good = true;
    uint8_t budget = 0;  // 1 the state budget, 2 a local one
    int32_t org = 0;
    int32_t kpk = 0;
    int32_t kekv = 0;
};

// Kinds of schedule of the layout's SK.
constexpr uint8_t kAnnualKind = 10;
constexpr uint8_t kMonthlyGeneralKind = 11;
constexpr uint8_t kMonthlySpecialKind = 12;

constexpr int kEstimateDocument = 338;
constexpr int kChangeDocument = 336;

class ImportRun {
public:
    ImportRun();

    // The checks of a record in their order, each failure a protocol line; the departmental code is
    // checked for changes only. The detail flag of a record without kind stays the previous one's.
    CheckedRecord Check(const ImportRecord& record, bool change);

    // Whether annual estimates may be kept (sUnoOp_DatSmR), read once per run.
    bool AnnualAllowed() const { return annualAllowed_; }
    uint8_t detail() const { return detail_; }
    // The record of a revenue code of KshKDB; 0, and the protocol line, when there is none.
    int32_t RevenueRecord(const std::string& code);

private:
    void CheckKekv(const ImportRecord& record, CheckedRecord& checked);

    bool annualAllowed_;
    uint8_t detail_ = 0;
};

// One record of a hook's run: its sums, then its checks (with the departmental code for a change),
// then the rows `write(checked)` writes; `write` answers the rows written and whether a write failed.
template <class Write>
obligations::RecordResult ImportRecordWith(ImportRun& run, const ImportRecord& record, bool change, std::string& field,
                                           Write write) {
    if (field = InexactSum(record); !field.empty()) return obligations::RecordResult::kStop;
    const CheckedRecord checked = run.Check(record, change);
    if (!checked.good) return obligations::RecordResult::kNothing;
    const auto [rows, failed] = write(checked);
    if (failed) return obligations::RecordResult::kStop;
    return rows != 0 ? obligations::RecordResult::kImported : obligations::RecordResult::kNothing;
}

// The replace mode's question; on yes the year's documents of the server date that have no row
// posted to the ledger are deleted in the caller's transaction (estimates with their rows, or
// change certificates with theirs). False when the user declined, or when a delete failed (told).
bool ReplaceEstimates();
bool ReplaceChanges();

using obligations::RunOnRecord;

// The next record number of the table into its record buffer.
void NumberRecord(TableDescr& table);
// The net code of the site's organisation (Molvex), which the imported documents carry.
int32_t SiteNetCode();

// The module's sums keep 6 decimals; the layouts give cents (StoredExactly says whether it fits).
constexpr int64_t TableSum(int64_t cents) { return cents * obligations::kCentsToStored; }

}  // namespace velta::estimates
