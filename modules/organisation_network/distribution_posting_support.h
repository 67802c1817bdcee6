// What the posting operations of distributions share: the module-state byte they change and give
// back, the document and its default storage place, and the central-management setting.
#pragma once

#include <cstdint>
#include <optional>

#include "ledger_run.h"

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

// The document in the buffer, as PELDOR knows it.
obligations::LedgerDocument DistrLedgerDocument();
// The first default place of the rows' kind, as the module-state byte sees them.
std::optional<obligations::StoragePlace> DefaultRowStoragePlace();

uint8_t NationalCurrency();
uint16_t ServerDate();

}  // namespace velta::network
