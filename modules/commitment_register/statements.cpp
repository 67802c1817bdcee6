/*
 * Binds each SQL statement of the module to a constant that carries a query name and a text. Named
 * takes both from one corpus entry; the braced form takes only the text and gives the query
 * another name. Several statements therefore share a query name, while the corpus name stays
 * unique. The table at the end pairs each corpus name with its constant, so a new statement needs
 * its constant here, its declaration in the header and its row in the table.
 */
#include "statements.h"

#include "Ardelin_statements.h"

namespace velta::ardelin::sql {

// These constants are visible to other sources only because the header declares them extern first;
// a const at namespace scope is otherwise local to its source.
const Statement kDeleteLostPaymentGroups = Named("CBRfoGRP");
const Statement kDeleteLostObligationLines = Named("pDelLosFKEKV");
const Statement kKekvLines = Named("RubKEKVSQL");
// The query object of the window's close keeps the name of the repair statements' "qw".
const Statement kObligationLinesOrgUnit = {"qw", Named("qwRcdOU").text};

// The query is called RubRecSQL, as are the period and day commitments further down. The name
// alone does not tell which text runs, so callers must pick the constant.
const Statement kMoveCommitment = {"RubRecSQL", Named("RubRecMoveSQL").text};
const Statement kMoveKekvLines = {"RubKEKVSQL", Named("RubKEKVMoveSQL").text};
// Shares the query name qMaxNpp with kMaxObligationNumber but has its own text: this one looks at
// the lines of a day, the other at those of a register.
const Statement kMaxDayKekvNumber = {"qMaxNpp", Named("qMaxNppKEKV").text};
const Statement kNumberKekvLines = Named("RubKEKVNmrSQL");
const Statement kObligationsRegister = Named("RubFinRSQL");
const Statement kMaxObligationNumber = {"qMaxNpp", Named("qMaxNppFKEK").text};
const Statement kNumberObligationLines = Named("RubFKEKNmrSQL");
const Statement kObligationLinesNote = Named("RubFKEKDt");
// Takes the query name of the statement above it, though its text is a separate corpus entry,
// RubFinNoteDt.
const Statement kObligationsNote = {"RubFKEKDt", Named("RubFinNoteDt").text};
const Statement kMoveObligations = {"RubFinSQL", Named("RubFinMoveSQL").text};
const Statement kMovePaymentOrders = {"BnkDocRSQL", Named("BnkDocRMoveSQL").text};
// Moving, finding later, moving earlier, grouping and listing obligations all run as RubFinSQL,
// each with a different text.
const Statement kLaterObligations = {"RubFinSQL", Named("RubFinLaterCnt").text};
const Statement kObligationEarlier = {"RubFinSQL", Named("RubFinEarlierSQL").text};
const Statement kPaymentOrdersEarlier = {"BnkDocRSQL", Named("BnkDocREarlierSQL").text};
// Keeps its corpus name, RubFKEKSQL, which kGroupObligationLines also uses as its query name for
// the text of RubFKEKGrpSQL.
const Statement kObligationLinesYear = Named("RubFKEKSQL");

// The two highest-number statements differ in scope, accounting object or site. They share the
// query name RubD2SQL with the following registers and the registers grid.
const Statement kLastRegisterNumber = {"RubD2SQL", Named("RubD2MaxSQL").text};
const Statement kLastSiteRegisterNumber = {"RubD2SQL", Named("RubD2MaxSteSQL").text};
const Statement kFollowingRegisters = {"RubD2SQL", Named("RubD2NextSQL").text};

// The dot at the end is part of the corpus name and has to stay the same here and in the table.
const Statement kRegisterDate = Named("RubDSQL.");
const Statement kWithdrawnLines = Named("dbRubKEKV");
// One letter apart from RubKEKVSQL, which is kKekvLines; the two are different statements.
const Statement kGroupKekvLines = Named("RubKEKSQL");
const Statement kGroupObligationLines = {"RubFKEKSQL", Named("RubFKEKGrpSQL").text};
const Statement kLinkObligationLines = Named("RubFRKSQL");
const Statement kGroupObligations = {"RubFinSQL", Named("RubFinGrpSQL").text};
const Statement kGroupAnalytics = Named("FinAnlSQL");

const Statement kRefreshPartners = Named("pUpd");
// The corpus entry qw is this one. kObligationLinesOrgUnit only borrows the name for its query,
// and its text is stored under qwRcdOU.
const Statement kRepairNoteDates = Named("qw");

const Statement kGroupArticleSums = Named("UpdRfoSm");
const Statement kGroupCardSums = Named("qRfoGrpAnlSm");
const Statement kStaleCardGroups = Named("qRfoGrpAnlDel");
const Statement kOrphanAnalytics = Named("qFinAnlGone");
const Statement kDuplicateGroups = Named("UpdRfoSmDup");
const Statement kPeriodCommitments = {"RubRecSQL", Named("RubRecPerSQL").text};
const Statement kDayCommitments = {"RubRecSQL", Named("RubRecDaySQL").text};
// The registers page passes it the accounting object, the year and the period's two dates, and
// binds seven result fields, so a change to its parameters or columns has to be made there too.
const Statement kRegisterDays = {"RubD2SQL", Named("RubD2GridSQL").text};
const Statement kPeriodObligations = {"RubFinSQL", Named("RubFinPerSQL").text};
const Statement kObligationLines = Named("RubFKEKSelSQL");
// Selects rows for a grid, although its query name, BnkDocRSQL, is also that of the two statements
// that move payment orders.
const Statement kPeriodPaymentOrders = {"BnkDocRSQL", Named("BnkDocPerSQL").text};

// The first member is the corpus name, not the query name: kMoveCommitment stands under
// RubRecMoveSQL while its query is called RubRecSQL. Only addresses are stored, so the table does
// not depend on the order in which the constants are initialised. The header declares the array
// without a size, so a reader elsewhere has to stop at the closing null pair, which must remain
// last.
const CorpusEntry kAll[] = {{"CBRfoGRP", &kDeleteLostPaymentGroups},
                            {"pDelLosFKEKV", &kDeleteLostObligationLines},
                            {"qwRcdOU", &kObligationLinesOrgUnit},
                            {"RubKEKVSQL", &kKekvLines},
                            {"RubRecMoveSQL", &kMoveCommitment},
                            {"RubKEKVMoveSQL", &kMoveKekvLines},
                            {"qMaxNppKEKV", &kMaxDayKekvNumber},
                            {"RubKEKVNmrSQL", &kNumberKekvLines},
                            {"RubFinRSQL", &kObligationsRegister},
                            {"qMaxNppFKEK", &kMaxObligationNumber},
                            {"RubFKEKNmrSQL", &kNumberObligationLines},
                            {"RubFKEKDt", &kObligationLinesNote},
                            {"RubFinNoteDt", &kObligationsNote},
                            {"RubFinMoveSQL", &kMoveObligations},
                            {"BnkDocRMoveSQL", &kMovePaymentOrders},
                            {"RubFinLaterCnt", &kLaterObligations},
                            {"RubFinEarlierSQL", &kObligationEarlier},
                            {"BnkDocREarlierSQL", &kPaymentOrdersEarlier},
                            {"RubFKEKSQL", &kObligationLinesYear},
                            {"RubD2MaxSQL", &kLastRegisterNumber},
                            {"RubD2MaxSteSQL", &kLastSiteRegisterNumber},
                            {"RubD2NextSQL", &kFollowingRegisters},
                            {"RubDSQL.", &kRegisterDate},
                            {"dbRubKEKV", &kWithdrawnLines},
                            {"RubKEKSQL", &kGroupKekvLines},
                            {"RubFKEKGrpSQL", &kGroupObligationLines},
                            {"RubFRKSQL", &kLinkObligationLines},
                            {"RubFinGrpSQL", &kGroupObligations},
                            {"FinAnlSQL", &kGroupAnalytics},
                            {"pUpd", &kRefreshPartners},
                            {"qw", &kRepairNoteDates},
                            {"UpdRfoSm", &kGroupArticleSums},
                            {"qRfoGrpAnlSm", &kGroupCardSums},
                            {"qRfoGrpAnlDel", &kStaleCardGroups},
                            {"qFinAnlGone", &kOrphanAnalytics},
                            {"UpdRfoSmDup", &kDuplicateGroups},
                            {"RubRecPerSQL", &kPeriodCommitments},
                            {"RubRecDaySQL", &kDayCommitments},
                            {"RubD2GridSQL", &kRegisterDays},
                            {"RubFinPerSQL", &kPeriodObligations},
                            {"RubFKEKSelSQL", &kObligationLines},
                            {"BnkDocPerSQL", &kPeriodPaymentOrders},
                            {nullptr, nullptr}};

}  // namespace velta::ardelin::sql
