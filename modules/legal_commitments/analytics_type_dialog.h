// The dialog of the type of analytics the commitment's new financial obligations get.
#pragma once

#include <cstdint>

namespace velta::savrel {

// Runs "FIN\wFAnlPrp" over sRubNstRdAnlL; a cancelled dialog leaves the choice as it was.
void RunUobAnalyticsTypeDialog();
int UobAnalyticsTypeDlgProc(int event, intptr_t argument);

}  // namespace velta::savrel
