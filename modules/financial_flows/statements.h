// The named SQL statements of Dobrant: their texts are those of resources/sql/Dobrant.tsv,
// compiled in.
#pragma once

#include "statement.h"

namespace velta::dobrant::sql {

using obligations::Statement;

// The register's rows by document group: flows, bank documents, legal commitments of the period.
extern const Statement kFlows;
extern const Statement kBankDocuments;
extern const Statement kCommitments;
// GetFlwAccSQL: the documents a flow pays, with their sums and rates.
extern const Statement kPaidDocuments;
// qwOsnTp: the short name of the base document kind of the flow's linked operation.
extern const Statement kBaseDocumentKind;
// The group operation's legal commitment: print fields, accounts, the object's currency.
extern const Statement kCommitmentPrintFields;
extern const Statement kCommitmentAccounts;
extern const Statement kObjectCurrency;
// AvnFlwSQL: the orders and flows paid under an advance report; qwLp: the rows of a payroll list;
// TmpSQL: an advance report's journal.
extern const Statement kAdvanceOrders;
extern const Statement kPayrollRows;
extern const Statement kAdvanceJournal;
// qwSchZb of a flow: the debt account parameter of its accounting object.
extern const Statement kObjectDebtAccount;
// BalCntSQL: a settlement document's date, number, type, tax sum and responsible.
extern const Statement kSettlementDocument;

}  // namespace velta::dobrant::sql
