// The column layout of the estimate- and change-detail grids, and the refresh of one document's row
// of a document list.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/procs/kavune.h"

namespace velta::estimates {

// The grids' kinds.
constexpr int32_t kEstimateGrid = 25;
constexpr int32_t kChangeGrid = 26;

// The fill callback of both detail grids: the columns of an annual or a monthly estimate, the code
// columns the estimate uses, and the key columns fixed.
void DetailGridColumns(decl::kavune::DsrxList* grid);
// A field the grid does not show is skipped.
void ShowGridColumn(decl::kavune::DsrxList* grid, const MeroFD* field);
void HideGridColumn(decl::kavune::DsrxList* grid, const MeroFD* field);
// Fixes as many leading columns as key columns are shown.
void SetFixedKeyColumns(decl::kavune::DsrxList* grid);
// Re-reads the document's row of the list (`list` a copy of its record); the row of a document
// that no longer exists goes.
void RefreshListRow(decl::kavune::DsrxList list, int32_t record, MeroFD* keyField);

}  // namespace velta::estimates
