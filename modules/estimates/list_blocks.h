// The lists of the two estimate windows: the estimate list (of the expenditure window or of the
// estimates window) over the Tervane headers, and the estimates window's change list of the current
// estimate's certificates; the operations both windows share on their current records.
#pragma once

#include <cstdint>

#include "velta/abi/procs/kavune.h"

namespace velta::estimates {

// The list mode: the expenditure window set up the lists, or the estimates window did.
enum class ListWindow : uint8_t { kEstimates = 0, kExpenditure = 1 };

// A window's state record; its second word remembers the current estimate when the window closes.
struct ListWindowState {
    int32_t first;
    int32_t rememberedEstimate;
    uint8_t showDeleted;
};

struct EstimateLists {
    ListWindow window;
    bool setUp;
    bool mayNotEdit;  // central management keeps the estimates of a unit below the top level
    int16_t month;    // the estimates window's working month, 0 for the whole year
    decl::kavune::DsrxList estimates;
    decl::kavune::DsrxList changes;  // the estimates window's only
    ListWindowState expenditureState;
    ListWindowState estimatesState;
};
extern EstimateLists g_lists;

constexpr uint32_t kExpenditureGrid = 0x900001e;
constexpr uint32_t kEstimateGrid = 0x9000014;
constexpr uint32_t kChangeGrid = 0x9000015;

ListWindowState& CurrentWindowState();

// Sets up the window's lists; 1 when every list of the window was set up.
int SetUpEstimateLists();
// Ends the lists that were set up.
void EndEstimateLists();
// Reads the current estimate's certificates into the change list anew.
int RefreshChangeList();
// True when the change list shows a certificate.
bool ChangeListShowsAny();

// The list's current header read again from its table into the record buffer; 1 when found.
int ReloadCurrentEstimate();
int ReloadCurrentChange();
// The estimate list stands on the estimate (its index kept).
void PositionEstimateList(int32_t estimate);

}  // namespace velta::estimates
