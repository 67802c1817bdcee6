/*
 * Binds each of the module's SQL statements once to a constant, so that calling code passes the
 * constant and never spells a statement's name.
 */
#include "statements.h"

#include "Dobrant_statements.h"

namespace velta::dobrant::sql {

const Statement kFlows = Named("FlwSsuFlows");
const Statement kBankDocuments = Named("FlwSsuBnkDoc");
const Statement kCommitments = Named("FlwSsuRubRec");
const Statement kPaidDocuments = Named("GetFlwAccSQL");
const Statement kBaseDocumentKind = Named("qwOsnTp");
const Statement kCommitmentPrintFields = Named("pRubRec");
const Statement kCommitmentAccounts = Named("qwSchZb");
const Statement kObjectCurrency = Named("qwGetOuParamVal");
const Statement kAdvanceOrders = Named("AvnFlwSQL");
const Statement kPayrollRows = Named("qwLp");
const Statement kAdvanceJournal = Named("TmpSQL");
// qwSchZb already names kCommitmentAccounts, so the flow's variant carries the second name
// qwSchZbFlow to stay distinct.
const Statement kObjectDebtAccount = Under("qwSchZb", "qwSchZbFlow");
const Statement kSettlementDocument = Named("BalCntSQL");

}  // namespace velta::dobrant::sql
