// A table shaped like the obligations register: record number, commitment, date, number text
// and a 2-decimal sum, with its five indexes. Each object is one module's descriptor with its
// own field storage.
#pragma once

#include <cstdint>
#include <string>

#include "velta/abi/fd.h"

namespace velta::storage::testing {

class RubFinTable {
public:
    explicit RubFinTable(const char* name = "RubFin", const char* file = "QZSRV:DAT\\RUBFIN.DT");
    RubFinTable(const RubFinTable&) = delete;
    RubFinTable& operator=(const RubFinTable&) = delete;

    TableDescr& Descriptor() { return descriptor_; }
    operator const TableDescr&() const { return descriptor_; }

    int32_t rcd = 0;
    int32_t recRcd = 0;
    uint16_t date = 0;
    char number[4 * 20 + 1] = {};
    int64_t sum = 0;  // 2 decimals

    void SetNumber(const std::string& text);
    // Fills every field.
    void Set(int32_t rcd, int32_t recRcd, uint16_t date, const std::string& number, int64_t sum = 0);

private:
    MeroFD fields_[5];
    MeroFD* list_[6] = {};
    TableDescr descriptor_;
};

}  // namespace velta::storage::testing
