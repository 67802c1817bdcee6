// The named SQL statements of Ardelin: their texts are those of resources/sql/Ardelin.tsv,
// compiled in.
#pragma once

#include "statement.h"

namespace velta::ardelin::sql {

using obligations::Statement;

// CBRfoGRP: deletes the payment groups whose bank document is gone.
extern const Statement kDeleteLostPaymentGroups;
// pDelLosFKEKV: deletes the obligation lines whose commitment or obligation is gone.
extern const Statement kDeleteLostObligationLines;
// RubKEKVSQL: a commitment's KEKV lines with their paid sums and remainders, for the working base.
extern const Statement kKekvLines;
// qw: gives the obligation lines without an accounting object their commitment's.
extern const Statement kObligationLinesOrgUnit;

// Moving a commitment to another register day, in the order they run.
extern const Statement kMoveCommitment;         // RubRecSQL: its register day
extern const Statement kMoveKekvLines;          // RubKEKVSQL: its lines' day and year
extern const Statement kMaxDayKekvNumber;       // qMaxNpp: the day's highest line number of the others
extern const Statement kNumberKekvLines;        // RubKEKVNmrSQL: its lines numbered on from it
extern const Statement kObligationsRegister;    // RubFinRSQL: its earlier obligations' register number
extern const Statement kMaxObligationNumber;    // qMaxNpp: that register's highest line number
extern const Statement kNumberObligationLines;  // RubFKEKNmrSQL: their lines numbered on from it
extern const Statement kObligationLinesNote;    // RubFKEKDt: their lines' note date
extern const Statement kObligationsNote;        // RubFKEKDt: their note date
extern const Statement kMoveObligations;        // RubFinSQL: their date
extern const Statement kMovePaymentOrders;      // BnkDocRSQL: the unposted orders paying them
extern const Statement kLaterObligations;       // RubFinSQL: its only obligation when it is later
extern const Statement kObligationEarlier;      // RubFinSQL: that obligation to the day
extern const Statement kPaymentOrdersEarlier;   // BnkDocRSQL: its unposted orders no flow refers to
extern const Statement kObligationLinesYear;    // RubFKEKSQL: its obligation lines' year

// RubD2SQL: the highest register number of the year, of the accounting object or of the site.
extern const Statement kLastRegisterNumber;
extern const Statement kLastSiteRegisterNumber;
// RubD2SQL: the registers after the current one, in date and number order.
extern const Statement kFollowingRegisters;

// The grids' rows: legal commitments of the period or of one register day (sFinPrmDocRcd: only that
// commitment), and the register days of the period.
extern const Statement kPeriodCommitments;
extern const Statement kDayCommitments;
extern const Statement kRegisterDays;

struct CorpusEntry {
    const char* corpusName;
    const Statement* statement;
};
// Every statement above, ending with a null statement.
extern const CorpusEntry kAll[];

}  // namespace velta::ardelin::sql
