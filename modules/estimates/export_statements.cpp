#include "export_statements.h"

#include "stored_statements.h"

namespace velta::estimates::sql {

const Statement kExportRows = Named("qGetKshDet");
const Statement kExportAnnualRows = Named("qGetYKshDet");
const Statement kExportMonthlyRows = Named("qGetMKshDet");
const Statement kStampEstimateExport = Named("qSetLstExpDt");

const CorpusEntry kExportAll[] = {{"qGetKshDet", &kExportRows},
                                  {"qGetYKshDet", &kExportAnnualRows},
                                  {"qGetMKshDet", &kExportMonthlyRows},
                                  {"qSetLstExpDt", &kStampEstimateExport},
                                  {nullptr, nullptr}};

}  // namespace velta::estimates::sql
