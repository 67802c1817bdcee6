/*
 * Pairs the names used in Savrel's queries with their SQL texts and offers them as constants, plus
 * a list for code that walks them. Named and NamedOracle supply most of the pairs by key. Two
 * constants are built by hand, with one key's name and another key's text. A name is therefore no
 * unique key here: RubD2SQL, RubKEKVSQL and RubFinSQL each stand for two statements.
 */
#include "statements.h"

#include "Savrel_statements.h"

namespace velta::savrel::sql {

const Statement kRegisterNumber = Named("RubD2SQL");
const Statement kKekvLines = Named("RubKEKVSQL");
const Statement kPostingFields = Named("pRubRec");
const Statement kAccountParams = Named("qwSchZb");
const Statement kObligationList = Named("RubFinSQL");
const Statement kObligationListWith = NamedOracle("RubFinSQL");
const Statement kContractDates = Named("qwDogDt");
const Statement kObjectCurrency = Named("OuParmSQL");
const Statement kKekvGroup = Named("qw");
// Run under the name the editor gives it; the corpus keeps it apart from the register number's text.
const Statement kCopyRegisterDay = {"RubD2SQL", Named("RubD2DaySQL").text};
// Same device as above: the text comes from RubKEKVNppSQL, while the query runs under the name of
// kKekvLines.
const Statement kLastKekvNumber = {"RubKEKVSQL", Named("RubKEKVNppSQL").text};

const Statement kEstimateParams = Named("qwGetParams");
const Statement kTakenByCode = Named("qwGetSummRubKek");
const Statement kTakenByGroup = Named("qwGetSummRubKekGr");
const Statement kCardSumsOfObligations = Named("FinAnlSQL");
const Statement kCommitmentCardTree = Named("XAnlSQL");

const Statement* const kAll[] = {&kRegisterNumber,     &kKekvLines,
                                 &kContractDates,      &kKekvGroup,
                                 &kCopyRegisterDay,    &kLastKekvNumber,
                                 &kEstimateParams,     &kTakenByCode,
                                 &kTakenByGroup,       &kCardSumsOfObligations,
                                 &kCommitmentCardTree, &kPostingFields,
                                 &kAccountParams,      &kObligationList,
                                 &kObjectCurrency,     nullptr};

}  // namespace velta::savrel::sql
