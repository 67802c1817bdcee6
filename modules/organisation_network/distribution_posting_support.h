// What the posting operations of distributions share: the system information's site and
// module-state byte they change and give back, the storage place, the stop question and the
// central-management setting.
#pragma once

#include <cstdint>
#include <optional>

namespace velta::network {

// The module-state byte of the system information set for the scope and given back after it.
class ModuleStateByte {
public:
    explicit ModuleStateByte(uint8_t value);
    ~ModuleStateByte();
    ModuleStateByte(const ModuleStateByte&) = delete;
    ModuleStateByte& operator=(const ModuleStateByte&) = delete;

private:
    uint8_t kept_;
};

// A storage place of LANTEM: its handle and flag byte (0x10 default, 0x02 link mode 1).
struct StoragePlace {
    int32_t handle = 0;
    uint8_t flags = 0;
    int LinkMode() const { return (flags & 0x02) != 0 ? 1 : 2; }
    int KeepFlag() const { return flags & 0x02; }
};
// The user's choice among the distribution's places; none when cancelled.
std::optional<StoragePlace> ChosenStoragePlace();
// The first place of the module state's kind with the default flag.
std::optional<StoragePlace> DefaultStoragePlace();
// LANTEM prepares the place and fills its flag byte; false when it cannot.
bool OperateStoragePlace(StoragePlace& place);

uint8_t NationalCurrency();
uint16_t ServerDate();
// "Central_Manag" is 1.
bool CentralManagement();

}  // namespace velta::network
