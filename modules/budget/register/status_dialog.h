// The status dialog of a budget: two option buttons over one byte, bit 0 for status 0 (in work) and
// bit 1 for status 1 (approved).
#pragma once

#include <cstdint>

#include "field_holders.h"
#include "velta/abi/forms.h"

namespace velta::budget {

constexpr char kStatusDialogForm[] = "FIN\\wSelvanCStat";

class CSelvanCStatWindow final : public MeroBFrame {
public:
    static constexpr uint32_t kWorkOption = 0x7000001;
    static constexpr uint32_t kApprovedOption = 0x7000002;

    // `status` is the creator's, shown at binding and given the choice at OK.
    CSelvanCStatWindow(uint8_t* status, const char* form);
    ~CSelvanCStatWindow() = default;
    CSelvanCStatWindow(const CSelvanCStatWindow&) = delete;
    CSelvanCStatWindow& operator=(const CSelvanCStatWindow&) = delete;

    int OnEvent(int event, intptr_t argument) override;

private:
    uint8_t* status_;
    BFldByte options_{"cBdjStat"};
};

}  // namespace velta::budget
