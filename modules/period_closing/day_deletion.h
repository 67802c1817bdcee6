// The deletion of closed register days: a day with its commitments, their KEKV lines and analytics,
// their financial obligations with KEKV lines, payment groups (with the groups' items) and analytics,
// all in one transaction per day; then the payment groups whose obligation is gone.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "statement.h"
#include "velta/query.h"

namespace velta::gostrel {

// A delete statement prepared once and run many times with the values its parameter fields hold.
class DeleteStatement {
public:
    DeleteStatement(const obligations::Statement& statement, std::initializer_list<MeroFD*> params);
    ~DeleteStatement();
    DeleteStatement(const DeleteStatement&) = delete;
    DeleteStatement& operator=(const DeleteStatement&) = delete;

    bool Prepared() const { return prepared_; }
    // False when it failed (the query reported it).
    bool Run();

private:
    rt::TSimpleQuery query_;
    bool prepared_;
};

enum class DayOutcome { kDeleted, kKept, kFailed };

class DayDeletion {
public:
    DayDeletion();
    // False when a statement could not be prepared (reported).
    bool Ready() const;

    // The register day of that record number, dated on or before `closingDate`, with all that
    // depends on it, in one transaction; a day that is gone or later is kept. When a step failed
    // the day is left whole. `deleted` counts the obligations deleted.
    DayOutcome DeleteDay(int32_t day, uint16_t closingDate, int& deleted);
    // The payment groups whose financial obligation is gone (not those of obligation 0), with their
    // items, in one transaction; false when it failed.
    bool DeleteOrphanGroups();

private:
    bool DeleteDependents(int32_t day, int& deleted);
    bool DeleteCommitment(int32_t commitment, int& deleted);
    bool DeleteObligation(int32_t obligation);
    bool DeleteAnalytics(int16_t docCode, int32_t document);

    DeleteStatement commitmentLines_;
    DeleteStatement analytics_;
    DeleteStatement obligationLines_;
    DeleteStatement groupItems_;
    DeleteStatement groupShares_;
};

}  // namespace velta::gostrel
