// Test doubles of the neighbours of the obligation modules that are not built yet: Keltrin's
// basis-document combo of a legal commitment records each call with its arguments.
#pragma once

#include <cstdint>
#include <vector>

#include "core/host.h"
#include "neighbour_procedures.h"

namespace velta::test {

// The 18 arguments of one f_cmbAddItemRD_ call.
struct BasisComboCall {
    uint32_t codeControl;
    uint32_t nameControl;
    int8_t* type;
    int32_t* document;
    int32_t* operation;
    int32_t* counterparty;
    char* registrationCode;
    uint16_t* date;
    MeroFD* sum;
    uint8_t* properties;
    char* cellX;
    char* cellY;
    TableDescr* kekvLines;
    MeroFD* kekvId;
    MeroFD* kekvCode;
    MeroFD* kekvSum;
    uint8_t numbering;
    uint16_t dateLimit;
};

// Replaces Keltrin's f_cmbAddItemRD_ while it lives; the calls are kept from its construction on.
class BasisComboFake {
public:
    explicit BasisComboFake(host::Host& host);
    ~BasisComboFake();
    BasisComboFake(const BasisComboFake&) = delete;
    BasisComboFake& operator=(const BasisComboFake&) = delete;

    const std::vector<BasisComboCall>& Calls() const { return calls_; }

private:
    static void Record(uint32_t codeControl, uint32_t nameControl, int8_t* type, int32_t* document, int32_t* operation,
                       int32_t* counterparty, char* registrationCode, uint16_t* date, MeroFD* sum, uint8_t* properties,
                       char* cellX, char* cellY, TableDescr* kekvLines, MeroFD* kekvId, MeroFD* kekvCode,
                       MeroFD* kekvSum, uint8_t numbering, uint16_t dateLimit);

    host::Host& host_;
    std::vector<BasisComboCall> calls_;
    static BasisComboFake* current_;
};

}  // namespace velta::test
