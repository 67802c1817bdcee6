/*
 * Binds the estimate lists' SQL statements to constants and gathers them in one table from corpus
 * name to statement; the header's extern declarations are what give these namespace-scope
 * constants external linkage.
 */
#include "list_statements.h"

#include "Tervane_statements.h"

namespace velta::estimates::sql {

// The certificate's statement is filed under a corpus name of its own, qGetCdOprChng, because the
// estimate's already takes qGetCdOpr in kListAll.
const DocumentStatements kRowIds = {Named("qGetCdOpr"), Under("qGetCdOpr", "qGetCdOprChng")};
const Statement kCertificateCount = Named("qGetChng4Ksh");
const Statement kForeignUnits = Named("qGetKRK2Det");
const Statement kChangeList = Named("qKshChngList");
const Statement kTopLevel = Named("qGetKshOrgTopLevel");
const Statement kCopyHeader = Named("qCpyKshHdr");
const Statement kSourceRows = Named("qGetKshSrcStr");
const Statement kCopyRow = Named("qPutKshDstStr");

const CorpusEntry kListAll[] = {{"qGetCdOpr", &kRowIds.estimate},     {"qGetCdOprChng", &kRowIds.certificate},
                                {"qGetChng4Ksh", &kCertificateCount}, {"qGetKRK2Det", &kForeignUnits},
                                {"qKshChngList", &kChangeList},       {"qGetKshOrgTopLevel", &kTopLevel},
                                {"qCpyKshHdr", &kCopyHeader},         {"qGetKshSrcStr", &kSourceRows},
                                {"qPutKshDstStr", &kCopyRow},         {nullptr, nullptr}};

}  // namespace velta::estimates::sql
