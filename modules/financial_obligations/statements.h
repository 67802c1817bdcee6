// The named SQL statements of Brasko: their texts are those of resources/sql/Brasko.tsv, compiled in.
#pragma once

#include "statement.h"

namespace velta::brasko::sql {

using obligations::Statement;

extern const Statement kRegisterDay;       // RubDSQL
extern const Statement kPaymentDocuments;  // BnkDocSQL
// Every stored line of the obligation with its KEKV code and name (empty when the dictionary lacks
// the KEKV: the save writes back what was loaded, so no line may be left out), the legal
// commitment's line number, and the sums paid by executed payment documents.
extern const Statement kKekvLines;  // RubFKEKSQL, the loader
// The largest line number of the obligations of one organisation, date and register number.
extern const Statement kLastKekvLineNo;  // RubFKEKSQL, the numbering
// A payment's source of financing, set once: BnkDoc_KPKVK := :BnkDoc_KPKVK where it is 0.
extern const Statement kFinancingSource;  // qUpdKPKVK
// Per other date, the largest register number of the date; every obligation of the date itself.
extern const Statement kRegisterNumbers;  // RubFinSQL
extern const Statement kEstimateParams;   // qwGetParams
extern const Statement kTakenByCode;      // qwGetSummRubKek, by KEKV code
extern const Statement kTakenByGroup;     // qwGetSummRubKekGr, by aggregated KEKV group
extern const Statement kStoreAccount;     // pQwStore: the account of a store document
extern const Statement kContractAccount;  // pQwContract: the account of a contract
// The steps of UpdRfoSm: group sums by article and by analytic card, groups of cards the payment
// no longer has, analytics rows of payment documents that are gone, duplicate groups. Limited to the
// payment tBnkrRcd, or all payments with 0; a payment shared by several obligations keeps its
// article groups; of equal groups the one with the greatest bookmark stays.
extern const Statement kGroupArticleSums;  // UpdRfoSm
extern const Statement kGroupCardSums;
extern const Statement kStaleCardGroups;
extern const Statement kOrphanAnalytics;
extern const Statement kDuplicateGroups;
extern const Statement kKekvGroup;      // qw: the shortened-KEKV group of a KEKV record
extern const Statement kAccountParams;  // qwSchZb: the organisation's obligation accounts
extern const Statement kPostingSum;     // pRubFinSm: the sum of the obligation's stored lines
// pRubFin: the obligation's columns under their posting-template names, with the sum of its lines.
extern const Statement kPostingFields;
// The selection list: obligations by the sFinPrm* filter with their sums; and the KEKV lines of
// one obligation with their article codes, for the list's breakdown text.
extern const Statement kSelectionList;       // RubFinSelSQL
extern const Statement kSelectionBreakdown;  // RubFKEKSelSQL
// The paid sum per analytic card of the obligation, as kind 1: executed bank documents linked to it
// alone, and its payment-group rows on cards of its own distribution.
extern const Statement kPaidByCard;  // FinAnlSQL
// Every card of the obligation's (or of the legal commitment's) distribution and its ancestors up to
// ten levels of XANL, each once with its parent.
extern const Statement kObligationCardTree;  // XAnlSQL
extern const Statement kCommitmentCardTree;  // XAnlSQLRec
// The level of KEKV codes in the organisation's analytic card file, for a type of level.
extern const Statement kKekvCardLevel;  // KEKVAnlLev
// The KVK code of the organisation's estimate account (of the site, in multi-site mode).
extern const Statement kEstimateKvk;  // qwKVK, the KVK form of qw
// Payment links: whether a payment has group rows (of any obligation, or of others than one
// obligation), deleting group rows, adding or taking away a pair's group shares on the payment's
// KEKV and card breakdowns, and per article of the payment what the obligation's line keeps after it.
extern const Statement kPaymentGroup;         // BnkGrpSQL
extern const Statement kPaymentOtherGroup;    // BnkGrpSQL, the form against one pair
extern const Statement kDeleteGroup;          // DRfoGrpSQL
extern const Statement kGroupOnPaymentKekv;   // UBnkDocSPay
extern const Statement kGroupOnPaymentCards;  // UBnkDocAnl
// The obligation's cards the payment lacks, each with its unpaid rest (not counting the payment's
// own group rows), at most pSm in the second form; an overpaid card gets no row.
extern const Statement kCardsToPayment;      // IBnkDocAnl
extern const Statement kCardsToPaymentUpTo;  // IBnkDocAnl with pSm
extern const Statement kSumAfterConnect;     // getSumAfterConnect
// A payment's link columns, read and written; its KEKV rows of a kind deleted (of one article, or
// all with article 0); the number of its card rows.
extern const Statement kPaymentLinks;       // BnkDocLnks
extern const Statement kSetPaymentLinks;    // BnkDocLnks, the update
extern const Statement kDeleteKekvRows;     // FDocSPaySQL, the delete
extern const Statement kCountPaymentCards;  // qCntAnlRec
// The obligation's articles the payment carries in no kind, each with its unpaid rest (not counting
// the payment itself); with pSm, pSm where the rest is larger or nothing is paid yet.
extern const Statement kKekvToPayment;      // IBnkDocSPay
extern const Statement kKekvToPaymentUpTo;  // IBnkDocSPay with pSm
// Group rows of a pair per KEKV line or card of the obligation: its unpaid rest (no negative one);
// with pSm, in line order from what pSm leaves after the payment's other group rows of the kind,
// each at most its rest; or copied from the payment's own kind-1 rows.
extern const Statement kKekvGroupRows;        // IRfoGrpSPay
extern const Statement kKekvGroupRowsFrom;    // IRfoGrpSPay with pSm
extern const Statement kKekvGroupRowsCopied;  // IRfoGrpSPay, the copy
extern const Statement kCardGroupRows;        // IRfoGrpAnl
extern const Statement kCardGroupRowsFrom;    // IRfoGrpAnl with pSm
extern const Statement kCardGroupRowsCopied;  // IRfoGrpAnl, the copy
// The obligation's KEKV lines in line order with what a document of a kind carries of each article,
// the line's rest not counting the document, and the number of obligations the document pays.
extern const Statement kKekvLinesForPayment;  // FDocSPaySQL
// The organisation's parameter X60_BSch: the account payments are chosen by.
extern const Statement kPaymentAccount;  // OuParmSQL
// The organisation's journals of a business process and document code, the preferred one first.
extern const Statement kBankJournals;  // JRSQL
// A payment's link columns, read and written.
extern const Statement kPaymentLinks;     // BnkDocLnks
extern const Statement kSetPaymentLinks;  // BnkDocLnks, the update
// The bank page's list: the payments linked to the obligation alone or through its payment group,
// of the site pCdSte; and the obligation's closed state, written alone.
extern const Statement kBankDocuments;    // BnkDocRSQL
extern const Statement kObligationState;  // RubFinStt
// The settlements journal's rows in TempDocS: a station's rows of a header type deleted, one
// journal row inserted.
extern const Statement kClearTempDocS;  // pClearTempDocS
extern const Statement kInsTempDocS;    // pInsTempDocS
// A new payment's source of financing, unless it has one.

// Every statement above, null-terminated.
extern const Statement* const kAll[];

}  // namespace velta::brasko::sql
