#include "statements.h"

namespace velta::dobrant::sql {

namespace {

// resources/sql/Dobrant.tsv, compiled in at build time.
constexpr obligations::StoredText kTexts[] = {
#include "Dobrant_statements.inc"
};

consteval Statement Named(const char* name) { return obligations::Named(kTexts, name); }
consteval Statement Under(const char* name, const char* corpusName) {
    return obligations::Under(kTexts, name, corpusName);
}

}  // namespace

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
const Statement kObjectDebtAccount = Under("qwSchZb", "qwSchZbFlow");
const Statement kSettlementDocument = Named("BalCntSQL");

}  // namespace velta::dobrant::sql
