#include "script_bindings/binding.h"

#include "velta/procs/maltorn.h"
#include "velta/values.h"

namespace velta::brasko::bindings {

int64_t WideArgument(uintptr_t cell, MeroFD* through) {
    rt::XClearFld(through);
    if (const auto* field = reinterpret_cast<const MeroFD*>(cell)) {
        // A value that does not fit stays on the stack: drop it so the stack stays balanced.
        if (rt::XPushFld(field) == 0 && rt::XPopFld(through) != 0) rt::XStkDrop();
    }
    int64_t value;
    std::memcpy(&value, through->storage, sizeof value);
    return value;
}

uint8_t SystemByte(int offset) {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    if (info == nullptr) return 0;
    return offset == 20 ? info->nationalCurrency : info->currencyByte;
}

}  // namespace velta::brasko::bindings
