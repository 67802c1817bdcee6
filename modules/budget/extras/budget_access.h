// The one-time conversion of the per-user budget access rows into filter views.
#pragma once

namespace velta::budget {

// When BdjAcc has rows and BdjAccVd has none: each distinct (budget, user) pair of BdjAcc gets the
// next free view number (densely, from the largest in BdjAccVd plus one), a view "Фильтр - " and
// the user's name, and a BdjNst row with the budget's filter flag; its access rows then name the
// view. All in one transaction that stops at the first failing statement, which is told. True when
// there was nothing to convert or all was converted.
bool ConvertBdjAccess();

}  // namespace velta::budget
