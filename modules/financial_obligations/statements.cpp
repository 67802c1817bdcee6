#include "statements.h"

namespace velta::brasko::sql {

namespace {

// resources/sql/Brasko.tsv, compiled in at build time.
constexpr obligations::StoredText kTexts[] = {
#include "Brasko_statements.inc"
};

consteval Statement Named(const char* name) { return obligations::Named(kTexts, name); }

}  // namespace

const Statement kRegisterDay = Named("RubDSQL");
const Statement kPaymentDocuments = Named("BnkDocSQL");
const Statement kKekvLines = Named("RubFKEKSQL");
const Statement kRegisterNumbers = Named("RubFinSQL");
const Statement kEstimateParams = Named("qwGetParams");
const Statement kTakenByCode = Named("qwGetSummRubKek");
const Statement kTakenByGroup = Named("qwGetSummRubKekGr");
const Statement kStoreAccount = Named("pQwStore");
const Statement kContractAccount = Named("pQwContract");
const Statement kGroupArticleSums = Named("UpdRfoSm");
const Statement kGroupCardSums = Named("qRfoGrpAnlSm");
const Statement kStaleCardGroups = Named("qRfoGrpAnlDel");
const Statement kOrphanAnalytics = Named("qFinAnlGone");
const Statement kDuplicateGroups = Named("UpdRfoSmDup");
const Statement kKekvGroup = Named("qw");
const Statement kAccountParams = Named("qwSchZb");
const Statement kPostingSum = Named("pRubFinSm");
const Statement kPostingFields = Named("pRubFin");

const Statement kSelectionList = Named("RubFinSelSQL");
const Statement kSelectionBreakdown = Named("RubFKEKSelSQL");

const Statement kPaidByCard = Named("FinAnlSQL");
const Statement kObligationCardTree = Named("XAnlSQL");
const Statement kCommitmentCardTree = Named("XAnlSQLRec");
const Statement kKekvCardLevel = Named("KEKVAnlLev");

const Statement kPaymentGroup = Named("BnkGrpSQL");
const Statement kPaymentOtherGroup = Named("BnkGrpOther");
const Statement kDeleteGroup = Named("DRfoGrpSQL");
const Statement kGroupOnPaymentKekv = Named("UBnkDocSPay");
const Statement kGroupOnPaymentCards = Named("UBnkDocAnl");
const Statement kCardsToPayment = Named("IBnkDocAnl");
const Statement kCardsToPaymentUpTo = Named("IBnkDocAnlSm");
const Statement kSumAfterConnect = Named("getSumAfterConnect");

const Statement* const kAll[] = {&kRegisterDay,        &kPaymentDocuments,    &kKekvLines,
                                 &kRegisterNumbers,    &kEstimateParams,      &kTakenByCode,
                                 &kTakenByGroup,       &kStoreAccount,        &kContractAccount,
                                 &kGroupArticleSums,   &kGroupCardSums,       &kStaleCardGroups,
                                 &kOrphanAnalytics,    &kDuplicateGroups,     &kKekvGroup,
                                 &kAccountParams,      &kPostingSum,          &kPostingFields,
                                 &kSelectionList,      &kSelectionBreakdown,  &kPaidByCard,
                                 &kObligationCardTree, &kCommitmentCardTree,  &kKekvCardLevel,
                                 &kPaymentGroup,       &kPaymentOtherGroup,   &kDeleteGroup,
                                 &kGroupOnPaymentKekv, &kGroupOnPaymentCards, &kCardsToPayment,
                                 &kCardsToPaymentUpTo, &kSumAfterConnect,     nullptr};

}  // namespace velta::brasko::sql
