// The named SQL statements of the document windows and of deleting a document's data; their texts
// are those of resources/sql/Tervane.tsv, compiled in.
#pragma once

#include "import_statements.h"
#include "statements.h"

namespace velta::estimates::sql {

// A statement of the estimate and its twin of the change certificate.
struct DocumentStatements {
    Statement estimate;
    Statement certificate;
};

extern const DocumentStatements kCellIds;              // qGetKshCelRcd / qGetChngCelRcd
extern const DocumentStatements kDeleteCells;          // qDelKshCel / qDelChngCel
extern const DocumentStatements kDeleteRows;           // qDelKshDet / qDelChngDet
extern const DocumentStatements kDeleteHeader;         // qDelKshDoc / qDelKshChng
extern const Statement kOrganisationGroup;             // qGetKshGrpRcd
extern const Statement kDuplicateNumber;               // TestDupNumberKSHCHANGES
extern const Statement kCertificateTotal;              // qPutChngOSum
extern const Statement kDeleteDuplicateLineCells;      // the cell marks of the lines qDelKshChngDet deletes
extern const Statement kDeleteDuplicateLines;          // qDelKshChngDet
extern const Statement kChildKekv;                     // qFindKEKV of a KEKV's children
extern const Statement kMarkedChangeRows;              // qSelModed of a change certificate
extern const Statement kMergeChangeLine;               // qMergeChngDet
extern const Statement kFindEstimateLine;              // qCheckExist
extern const Statement kMarkedEstimateRows;            // qSelModed of an estimate
extern const Statement kUpdateEstimateLine;            // qUpdKshDet
extern const Statement kInsertEstimateLine;            // qInsKshDet
extern const Statement kClearRowMark;                  // UpdKshTmpD
extern const Statement kSimilarPlan;                   // qGetPlanName
extern const Statement kOtherDetailPlan;               // qCheckDetMonthPlan
extern const Statement kOrganisationFlag;              // qGetOrgNstFlg
extern const Statement kDistributedCells;              // qGetAnlCelRcd
extern const Statement kCorrectEstimateSums;           // qCorrectSumKsh
extern const Statement kCorrectChangeSums;             // qCorrectSumChng
extern const Statement kEstimateMonthTotals;           // qUpdSumI
extern const Statement kUnequalMonths;                 // qGetUnequalMonths
extern const DocumentStatements kFindCell;             // qGetKshCel / qGetChngCel
extern const DocumentStatements kMoveCell;             // qModifyKshCel / qModifyChngCel
extern const DocumentStatements kInsertCell;           // qInsKshCel / qInsChngCel
extern const DocumentStatements kDeleteCell;           // qDeleteKshCel / qDeleteChngCel
extern const Statement kCellDistribution;              // qSelectFinAnl
extern const Statement kOtherLevelSums;                // qGetOtherLevelSums
extern const Statement kOwnEstimateLine;               // qGetDetStr
extern const Statement kGridRows;                      // qKshTmpDRows
extern const Statement kChangeLinesOfRow;              // the change lines under one row's keys
extern const Statement kChangeMarks;                   // qGetKshChngd
extern const Statement kSuperiorSums;                  // qGetUpLvlSums
extern const Statement kOtherLevelLines;               // qGetOtherLevelLines
extern const Statement kSubordinateCount;              // qGetSubOrgCount
extern const Statement kViews;                         // qGetKshDetCombo, Russian
extern const Statement kViewsUkrainian;                // qGetKshDetCombo, Ukrainian
extern const DialectStatement kAnnualFromLines;        // qUpdTmpDSumY
extern const DocumentStatements kParentRowsFromLines;  // qUpdateKSHTMPDSum of each window
extern const Statement kEstimateCode;                  // qGetCdDoc
extern const Statement kChangeAnalytics;               // qGetChngAnl
extern const Statement kChangeLineInfo;                // qGetChngLineInfo
extern const Statement kChangeLineFinanced;            // qGetChngLineDistr
extern const Statement kChangeDocumentCode;            // qUpdKshChngCdDoc

// Every statement above under its corpus name, ending with a null statement.
extern const CorpusEntry kWindowAll[];

}  // namespace velta::estimates::sql
