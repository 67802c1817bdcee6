/*
 * Defines the statements that posting uses to find rows, sites, dates and posted organisations,
 * and lists them under their corpus names. Named takes a text stored under the name it runs by;
 * Under runs a differently stored text by a shared name.
 */
#include "posting_statements.h"

#include "Tervane_statements.h"

namespace velta::estimates::sql {

// Batch, recall and regeneration have separate texts but all run as qKshChngPrw; the estimate rows
// follow the same pattern.
const PostingRowStatements kChangePostingRows = {Named("qKshChngPrw"), Under("qKshChngPrw", "qKshChngPrwRecall"),
                                                 Under("qKshChngPrw", "qKshChngPrwRegen")};
const PostingRowStatements kEstimatePostingRows = {Named("qKshDocPrw"), Under("qKshDocPrw", "qKshDocPrwRecall"),
                                                   Under("qKshDocPrw", "qKshDocPrwRegen")};
const Statement kPostingSite = Named("qKshPrwCdSte");
const Statement kChangeDate = Named("qKshChngYear");
const Statement kEstimateYear = Named("qTervaneYear");
const PostedOrgStatements kPostedOrg = {Named("qGetProvodkaRcd"), Under("qGetProvodkaRcd", "qGetProvodkaRcdCentral"),
                                        Under("qGetProvodkaRcd", "qGetProvodkaRcdSites")};

// A statement added above needs its own entry here, before the null pair that ends the walk.
const CorpusEntry kPostingAll[] = {
    {"qKshChngPrw", &kChangePostingRows.batch},
    {"qKshChngPrwRecall", &kChangePostingRows.recall},
    {"qKshChngPrwRegen", &kChangePostingRows.regeneration},
    {"qKshDocPrw", &kEstimatePostingRows.batch},
    {"qKshDocPrwRecall", &kEstimatePostingRows.recall},
    {"qKshDocPrwRegen", &kEstimatePostingRows.regeneration},
    {"qKshPrwCdSte", &kPostingSite},
    {"qKshChngYear", &kChangeDate},
    {"qTervaneYear", &kEstimateYear},
    {"qGetProvodkaRcd", &kPostedOrg.site},
    {"qGetProvodkaRcdCentral", &kPostedOrg.central},
    {"qGetProvodkaRcdSites", &kPostedOrg.sites},
    {nullptr, nullptr},
};

}  // namespace velta::estimates::sql
