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

// Grouping commitments under a head.
extern const Statement kRegisterDate;          // RubDSQL.: the date of a commitment's register day
extern const Statement kWithdrawnLines;        // dbRubKEKV: a commitment's KEKV codes and withdrawal marks
extern const Statement kGroupKekvLines;        // RubKEKSQL: the head's and the merged one's lines summed by KEKV
extern const Statement kGroupObligationLines;  // RubFKEKSQL: the merged one's obligation lines to the head
extern const Statement kLinkObligationLines;   // RubFRKSQL: the head's obligation lines to its KEKV lines
extern const Statement kGroupObligations;      // RubFinSQL: the merged one's obligations to the head
extern const Statement kGroupAnalytics;        // FinAnlSQL: both analytics distributions summed by card

// The window's repairs of financial commitments.
extern const Statement kRefreshPartners;  // pUpd: counterparty requisites where the code is empty
extern const Statement kRepairNoteDates;  // qw: open note dates from the latest line date

// The steps of the payment groups' repair.
extern const Statement kGroupArticleSums;  // UpdRfoSm
extern const Statement kGroupCardSums;
extern const Statement kStaleCardGroups;
extern const Statement kOrphanAnalytics;
extern const Statement kDuplicateGroups;
// The grids' rows: legal commitments of the period or of one register day (sFinPrmDocRcd: only that
// commitment), and the register days of the period.
extern const Statement kPeriodCommitments;
extern const Statement kDayCommitments;
extern const Statement kRegisterDays;
// The financial-commitments grid: the period's obligations, and a row's KEKV lines.
extern const Statement kPeriodObligations;
extern const Statement kObligationLines;
// The payment-orders grid: the orders of the chosen journal in the period.
extern const Statement kPeriodPaymentOrders;

struct CorpusEntry {
    const char* corpusName;
    const Statement* statement;
};
// Every statement above, ending with a null statement.
extern const CorpusEntry kAll[];

}  // namespace velta::ardelin::sql
