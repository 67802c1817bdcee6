// The named SQL statements of Brasko (the same texts as resources/sql/Brasko.tsv).
#pragma once

#include "statement.h"

namespace velta::brasko::sql {

using obligations::Statement;

extern const Statement kRegisterDay;       // RubDSQL
extern const Statement kPaymentDocuments;  // BnkDocSQL
extern const Statement kKekvLines;         // RubFKEKSQL, the loader
extern const Statement kRegisterNumbers;   // RubFinSQL
extern const Statement kEstimateParams;    // qwGetParams
extern const Statement kTakenByCode;       // qwGetSummRubKek, by KEKV code
extern const Statement kTakenByGroup;      // qwGetSummRubKekGr, by aggregated KEKV group
extern const Statement kStoreAccount;      // pQwStore: the account of a store document
extern const Statement kContractAccount;   // pQwContract: the account of a contract
// The steps of UpdRfoSm: group sums by article and by analytic card, groups of cards the payment
// no longer has, analytics rows of payment documents that are gone, duplicate groups.
extern const Statement kGroupArticleSums;  // UpdRfoSm
extern const Statement kGroupCardSums;
extern const Statement kStaleCardGroups;
extern const Statement kOrphanAnalytics;
extern const Statement kDuplicateGroups;

// Every statement above, null-terminated.
extern const Statement* const kAll[];

}  // namespace velta::brasko::sql
