// The statements of the posting of estimate and change-certificate rows; resources/sql/Tervane.tsv
// holds their texts.
#pragma once

#include "statements.h"

namespace velta::estimates::sql {

// The row queries of one document kind: a run's rows, a recall's rows, the editor's one row.
struct PostingRowStatements {
    Statement batch;
    Statement recall;
    Statement regeneration;
};
extern const PostingRowStatements kChangePostingRows;    // qKshChngPrw
extern const PostingRowStatements kEstimatePostingRows;  // qKshDocPrw
extern const Statement kPostingSite;                     // qKshPrwCdSte
extern const Statement kChangeDate;                      // qKshChngYear
extern const Statement kEstimateYear;                    // qTervaneYear
// qGetProvodkaRcd of the current site, of the site's organisations at any site, of the site and its children.
struct PostedOrgStatements {
    Statement site;
    Statement central;
    Statement sites;
};
extern const PostedOrgStatements kPostedOrg;
// Every statement above, ending with a null statement.
extern const CorpusEntry kPostingAll[];

}  // namespace velta::estimates::sql
