#include "export_statements.h"

#include "stored_statements.h"

namespace velta::estimates::sql {

const Statement kExportRows = Named("qGetKshDet");
const Statement kExportAnnualRows = Named("qGetYKshDet");
const Statement kExportMonthlyRows = Named("qGetMKshDet");
const Statement kStampEstimateExport = Named("qSetLstExpDt");
const Statement kChangeRows = Named("qGetKshChng");
const Statement kChangeAnnualRows = Named("qGetYChng");
const Statement kChangeMonthlyRows = Named("qGetMChng");
const Statement kStampChangeExport = Under("qSetLstExpDt", "qSetLstExpDtChng");

const CorpusEntry kExportAll[] = {{"qGetKshDet", &kExportRows},
                                  {"qGetYKshDet", &kExportAnnualRows},
                                  {"qGetMKshDet", &kExportMonthlyRows},
                                  {"qSetLstExpDt", &kStampEstimateExport},
                                  {"qGetKshChng", &kChangeRows},
                                  {"qGetYChng", &kChangeAnnualRows},
                                  {"qGetMChng", &kChangeMonthlyRows},
                                  {"qSetLstExpDtChng", &kStampChangeExport},
                                  {nullptr, nullptr}};

}  // namespace velta::estimates::sql
