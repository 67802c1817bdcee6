// The data set "gsStartAnlDB": a copy of the analytics tree as the form opened, which the firm's
// statements (the pre-posting scripts among them) may name while the form is open.
#pragma once

namespace velta::brasko {

void OpenRfoAnlDataSet();
void CloseRfoAnlDataSet();

}  // namespace velta::brasko
