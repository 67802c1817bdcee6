// Which header controls of the commitment form are enabled and shown, from the document's state.
// Plain values in and out, so the whole rule is one table.
#pragma once

#include <array>
#include <cstdint>

namespace velta::savrel {

constexpr uint32_t kBasisTypeControl = 0x6000001;
constexpr uint32_t kBasisControl = 0x6000002;
constexpr uint32_t kBasisDateControl = 0x6000003;
constexpr uint32_t kCounterpartyCodeControl = 0x6000004;
constexpr uint32_t kCounterpartyShortControl = 0x6000005;
constexpr uint32_t kBasisSumControl = 0x6000006;
constexpr uint32_t kOtherControl = 0x6000008;
constexpr uint32_t kCounterpartyControl = 0x6000009;
constexpr uint32_t kValidToControl = 0x6000012;
constexpr uint32_t kSubjectControl = 0x6000013;
constexpr uint32_t kProcurementCodeControl = 0x6000058;
constexpr uint32_t kProcurementControl = 0x8000014;
constexpr uint32_t kTreasuryControl = 0x8000015;

struct UobHeaderFacts {
    bool editable = false;     // UobEditable
    bool savedOnce = false;    // UobSavedOnce
    int type = 0;              // sRub_DcTpNum
    bool hasBasis = false;     // sRub_DcCd holds a text
    bool procurement = false;  // RubRec_PrZkp
    bool noLines = false;      // tmKEKV is empty
};

// A control's state as the refresh leaves it: 1 or 0, or -1 where the refresh does not set it.
struct UobControlState {
    uint32_t control;
    int enabled;
    int shown;
};

enum class BasisCombo { kUntouched, kFilled, kEmptied };

struct UobHeaderStates {
    std::array<UobControlState, 13> controls;  // the header controls, then the three grids
    BasisCombo basisCombo;
};

UobHeaderStates UobHeaderStatesOf(const UobHeaderFacts& facts);

}  // namespace velta::savrel
