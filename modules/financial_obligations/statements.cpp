/*
 * Ties the statement constants to their SQL through lookup names. A caller hands a constant's name
 * and text to a query's Prepare, as ReplaceRows of the settlements journal does, and kAll gathers
 * the constants' addresses in one list. The journal's three reading queries are not here, because
 * journal_sql.cpp assembles them at run time from pieces that vary with the request.
 */
#include "statements.h"

#include "Brasko_statements.h"

namespace velta::brasko::sql {

// A const at namespace scope is private to its file unless declared extern, so these are visible
// elsewhere only through their declarations in statements.h. A new statement needs that
// declaration, a definition here and an entry in kAll.
const Statement kRegisterDay = Named("RubDSQL");
const Statement kPaymentDocuments = Named("BnkDocSQL");
const Statement kKekvLines = Named("RubFKEKSQL");
// The suffix keeps this apart from the loader's RubFKEKSQL: the name is all that Named receives,
// so statements the header lists under one name still need different ones here.
const Statement kLastKekvLineNo = Named("RubFKEKSQLMax");
const Statement kFinancingSource = Named("qUpdKPKVK");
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
const Statement kEstimateKvk = Named("qwKVK");

const Statement kPaymentGroup = Named("BnkGrpSQL");
const Statement kPaymentOtherGroup = Named("BnkGrpOther");
const Statement kDeleteGroup = Named("DRfoGrpSQL");
const Statement kGroupOnPaymentKekv = Named("UBnkDocSPay");
const Statement kGroupOnPaymentCards = Named("UBnkDocAnl");
const Statement kCardsToPayment = Named("IBnkDocAnl");
const Statement kCardsToPaymentUpTo = Named("IBnkDocAnlSm");
const Statement kSumAfterConnect = Named("getSumAfterConnect");
const Statement kBankJournals = Named("JRSQL");
const Statement kPaymentLinks = Named("BnkDocLnks");
const Statement kSetPaymentLinks = Named("BnkDocLnksUpd");
const Statement kDeleteKekvRows = Named("FDocSPayDel");
const Statement kCountPaymentCards = Named("qCntAnlRec");
const Statement kKekvToPayment = Named("IBnkDocSPay");
const Statement kKekvToPaymentUpTo = Named("IBnkDocSPaySm");
const Statement kKekvGroupRows = Named("IRfoGrpSPay");
const Statement kKekvGroupRowsFrom = Named("IRfoGrpSPaySm");
const Statement kKekvGroupRowsCopied = Named("IRfoGrpSPayCopy");
const Statement kCardGroupRows = Named("IRfoGrpAnl");
const Statement kCardGroupRowsFrom = Named("IRfoGrpAnlSm");
const Statement kCardGroupRowsCopied = Named("IRfoGrpAnlCopy");
const Statement kKekvLinesForPayment = Named("FDocSPaySQL");
const Statement kPaymentAccount = Named("OuParmSQL");
const Statement kBankDocuments = Named("BnkDocRSQL");
const Statement kObligationState = Named("RubFinStt");
// ReplaceRows runs this before the inserts and in the same transaction, bound to the station and
// header type 71. With an empty journal it is the only change, and the station ends up with no
// rows.
const Statement kClearTempDocS = Named("pClearTempDocS");
// Prepared once and executed per journal row: its parameters are bound to the row's fields, so
// each XNext changes what the next Execute stores.
const Statement kInsTempDocS = Named("pInsTempDocS");

// The header declares this array without a size, so its users cannot take sizeof and must stop at
// the closing nullptr. New entries go before it. The order differs from that of the definitions,
// so look an entry up by its constant, not by position.
const Statement* const kAll[] = {
    &kRegisterDay,        &kPaymentDocuments,    &kKekvLines,           &kRegisterNumbers,     &kEstimateParams,
    &kTakenByCode,        &kTakenByGroup,        &kStoreAccount,        &kContractAccount,     &kGroupArticleSums,
    &kGroupCardSums,      &kStaleCardGroups,     &kOrphanAnalytics,     &kDuplicateGroups,     &kKekvGroup,
    &kAccountParams,      &kPostingSum,          &kPostingFields,       &kSelectionList,       &kSelectionBreakdown,
    &kPaidByCard,         &kObligationCardTree,  &kCommitmentCardTree,  &kKekvCardLevel,       &kPaymentGroup,
    &kPaymentOtherGroup,  &kDeleteGroup,         &kGroupOnPaymentKekv,  &kGroupOnPaymentCards, &kCardsToPayment,
    &kCardsToPaymentUpTo, &kSumAfterConnect,     &kLastKekvLineNo,      &kFinancingSource,     &kBankJournals,
    &kPaymentLinks,       &kSetPaymentLinks,     &kDeleteKekvRows,      &kCountPaymentCards,   &kKekvToPayment,
    &kKekvToPaymentUpTo,  &kKekvGroupRows,       &kKekvGroupRowsFrom,   &kKekvGroupRowsCopied, &kCardGroupRows,
    &kCardGroupRowsFrom,  &kCardGroupRowsCopied, &kKekvLinesForPayment, &kPaymentAccount,      &kBankDocuments,
    &kObligationState,    &kEstimateKvk,         &kClearTempDocS,       &kInsTempDocS,         nullptr};

}  // namespace velta::brasko::sql
