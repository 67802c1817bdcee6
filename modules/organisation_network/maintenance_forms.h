// The small forms of the organisation maintenance: the closing date of an organisation, the date
// that stamps the history of accepted changes, and the dates of marked organisations.
#pragma once

#include <cstdint>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::network {

// The dates the form "FIN\wKshGrpChng" edits, each with its switch.
struct DateChange {
    uint16_t opening;   // GrpChng_DtBeg
    uint16_t closing;   // GrpChng_DtEnd
    int8_t useOpening;  // sw_DtBeg
    int8_t useClosing;  // sw_DtEnd
};

// "FIN\wKshOrgDel" over the pending buffer's closing date; true on OK.
bool RunClosingDateForm();
// "KSH\wKshHisDel": the date of the accepted changes' history; 0 when cancelled.
uint16_t AskHistoryDate();
// "FIN\wKshGrpChng" with the dates preset; true on OK, the dates as the user left them.
bool RunDateChangeForm(DateChange& dates);
// The form variables these forms bind by name, for the module's dictionary.
std::vector<FdHead*> MaintenanceFormFields();

}  // namespace velta::network
