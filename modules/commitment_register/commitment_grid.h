// The rows of the legal-commitment grids: the page, the selection form and the form of one register
// run the same columns over the filter fields (a period, one register day, or only the commitment
// sFinPrmDocRcd), read each row through RubRecReadRow and find a row by its commitment on index 2.
#pragma once

#include <cstdint>
#include <vector>

#include "grid_records.h"
#include "statement_grid.h"
#include "velta/abi/utf8.h"

namespace velta::ardelin {

// The grids' filter fields ("sFinPrm..."): what the statements read.
struct CommitmentFilter {
    int32_t document;  // sFinPrmDocRcd: only that commitment (0: all)
    int32_t writeOff;  // sFinPrmDatSpis
    int32_t day;       // sFinPrmPerRcd: the register day
    int32_t typeCode;  // sFinPrmTpCd
    int32_t firm;      // sFinPrmFirmCd
    int32_t user;      // sFinPrmUsrCd
    int16_t year;      // sFinPrmYear
    int32_t orgUnit;   // sFinPrmOuRcd
    uint16_t first;    // sFinPrmDateBeg
    uint16_t last;     // sFinPrmDateEnd
};
extern CommitmentFilter g_filter;

// The row the grid stands on, as the statements give it.
struct CommitmentRow {
    int32_t rcd;                  // RubRec_Rcd
    int32_t day;                  // RubRec_DRcd
    int16_t docCode;              // RubRec_CdDoc
    char number[TextBytes(100)];  // RubRec_DcCd
    uint16_t date;                // RubRec_DtRub
    int8_t err;                   // RubRec_Err
    int32_t group;                // RubRec_Grp
    uint8_t groupHead;            // RubRec_GrpHd
    uint8_t vc;                   // RubRec_Vc
    uint16_t registerDate;        // sFinRstDat
    uint8_t mark;                 // RUBREC_MB: 0 not posted, 1 in part, 2 in full
};
const CommitmentRow& CurrentRow();

MeroFD* FilterField(const char* name);
// sFinPrmDocRcd, which the editor's calls receive with the commitment's own field.
MeroFD* DocumentFilterField();
// The commitment's field of the grids' rows (RubRec_Rcd).
MeroFD* RowCommitmentField();

// The commitments marked in the set over the rows, in mark order; with none marked the current row
// is marked first. `before` receives how many were marked before. The marks stay set.
std::vector<int32_t> MarkedCommitments(TableDescr* rows, uint32_t markSet, int* before);

// The filter fields of the period (accounting object, working year, the period's dates); the pages of
// financial commitments and payment orders read the same ones.
void SetRubRecFilter();
// The filter fields a page opens with: the current register day, the type code, firm, user and site,
// then those of the period.
void OpenPageFilter();

// One grid of legal commitments over its record: of the period or of one register day.
class CommitmentGrid {
public:
    enum class Rows { kPeriod, kDay };
    CommitmentGrid(GridRecord& record, Rows rows);

    // Starts the list with its read procedure, key and synonym and reads the rows; false when the
    // list could not start or has no rows' data set.
    bool Open() { return grid_.Open(); }
    // From the next Open on, rows are marked by their commitment's number.
    void MarkByKey() { grid_.MarkByKey(); }
    obligations::MarkedBy Marks() const { return grid_.Marks(); }
    // From the next Open on, the list calls the procedure after each refresh.
    void AfterRefresh(decl::kavune::DsrxAfterRefresh procedure) { grid_.AfterRefresh(procedure); }
    void Close() { grid_.Close(); }
    // Reads the rows anew; false when there is no data set.
    bool Reload() { return grid_.Reload(); }
    TableDescr* DataSet() const { return grid_.DataSet(); }
    GridRecord& Record() { return grid_.Record(); }
    bool HasRow() const { return grid_.HasRow(); }
    // The current row's commitment, 0 without a row.
    int32_t CurrentCommitment() const { return grid_.CurrentKey(); }
    // Stands on the commitment's row by index 2, the data set's index kept; false when it is gone.
    bool Seek(int32_t commitment) { return grid_.Seek(commitment); }
    // Reads the current row anew, restricted to its commitment, and stands on it again.
    void RefreshRow();

private:
    static StatementGrid::Columns ColumnsOf(Rows rows);

    StatementGrid grid_;
};

}  // namespace velta::ardelin
