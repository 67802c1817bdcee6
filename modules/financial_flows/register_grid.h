// The register's flows grid: a data-source list of KAVUNE over the rows of the group's statement,
// its parameters, its current row and the row operations the commands use.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/procs/kavune.h"

namespace velta::dobrant {

constexpr uint32_t kFlowsGrid = 0x9000001;
constexpr uint32_t kPostingsGrid = 0x9000002;
constexpr uint32_t kMarkedFlows = 501;
constexpr uint8_t kBankDocumentsGroup = 11;
constexpr uint8_t kCommitmentsGroup = 12;

// A row of the register: the document's record, kind, posting mark and what the commands read.
struct GridRow {
    int32_t rcd;
    int16_t cdDoc;
    uint16_t oprDat;  // FLOW_OPR_DAT
    uint8_t type;
    uint8_t cdTpl;
    uint8_t stt;
    int32_t docRcd;
    int32_t cntRcd;
    int64_t sm;
    uint8_t mark;  // FL_MB
};
extern GridRow g_row;
MeroFD* RowRecordField();
MeroFD* RowKindField();

// The statement's parameters, which the host's grid definitions read by name as well.
struct GridParams {
    int64_t rcd;  // SQL_Rcd
    uint16_t minDate;
    uint16_t dateIn;
    uint16_t dateOut;
    int32_t multiSite;
    int32_t site;
    int32_t user;
    int32_t firm;
};
extern GridParams g_params;

// The list record; its refresh mode is 4 while one row is refreshed, 4116 while one is rewritten.
extern decl::kavune::DsrxList g_grid;
extern int32_t g_refreshMode;

// Sets the list up over the group's rows; false when it has no data set (the event is consumed).
bool OpenGrid(uint8_t group, int32_t* firstState, int32_t* secondState);
void CloseGrid();
// Runs the group's statement anew and refreshes the list.
void RefreshGrid();
// The rows of another document group from the next refresh on.
void SetGridGroup(uint8_t group);
bool GridHasRow();

// The period the statement reads, with SQL_Rcd back to 0.
void SetPeriod(uint16_t first, uint16_t last);

// The row operations of the commands.
void RefreshKeepingRow(int32_t record = 0);
void RewriteRow();
bool RememberRow();
void RepositionOnRow(int32_t record);
// Stands the list's data set on the record's row by index 12, which stays selected; false when
// the list has no such row.
bool PositionOnRow(int32_t record);

}  // namespace velta::dobrant
