// The change-detail window's information fields of the current row and its column totals. Both hold
// hundredths, as the window shows them.
#pragma once

#include <span>
#include <vector>

#include "change_lines.h"
#include "velta/abi/fd.h"

namespace velta::estimates {

// The groups of a line in ChangeLine's order: the change is the working row's own, the seven after it
// are the window's information groups.
constexpr int kLineGroups = 8;

// The 14 fields of an information group (1..7): sKshChKsh1 .. sKshChKshI and so on.
std::span<MeroFD> InformationFields(int group);
// The current row's line into the information fields.
void ShowLine(const ChangeLine& line);
// The totals of the lines into the total fields: a child KEKV's line counts only when every line is
// one; the cumulative groups total their months only.
void ShowTotals(std::span<const ChangeLine> lines, const std::vector<bool>& childKekv);
// The information or total field of that name (sKshChKshU3, sKshTmpD_Sum3, KshTmpD_SumYSum,
// sKshChKshUSum3, ...); null when there is none.
const MeroFD* ChangeColumnField(const char* name);

}  // namespace velta::estimates
