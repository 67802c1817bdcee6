#include "list_statements.h"

#include "stored_statements.h"

namespace velta::estimates::sql {

const DocumentStatements kRowIds = {Named("qGetCdOpr"), Under("qGetCdOpr", "qGetCdOprChng")};
const Statement kCertificateCount = Named("qGetChng4Ksh");
const Statement kForeignUnits = Named("qGetKRK2Det");
const Statement kChangeList = Named("qKshChngList");

const CorpusEntry kListAll[] = {{"qGetCdOpr", &kRowIds.estimate},     {"qGetCdOprChng", &kRowIds.certificate},
                                {"qGetChng4Ksh", &kCertificateCount}, {"qGetKRK2Det", &kForeignUnits},
                                {"qKshChngList", &kChangeList},       {nullptr, nullptr}};

}  // namespace velta::estimates::sql
