// The document tail that accompanies a document's postings into the ledger-posting module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "velta/abi/fd.h"

namespace velta {

// The tail record of a document, copied by value into the posting module's calls.
struct CEntDocTail {
    CEntDocTail(uint32_t tailRecord, uint16_t tailKind) : record(tailRecord), kind(tailKind) {}

    uint32_t reserved1 = 0;
    std::string first;
    std::string second;
    uint16_t reserved2 = 0;
    uint32_t record;
    uint16_t kind;  // 311 a financial obligation
    uint32_t reserved3 = 0;
    uint8_t flag = 0;
};

// The posting parameters a document hands to the posting module: the stored 59-byte layout with
// its two addresses at native width.
#pragma pack(push, 1)
struct PostingParams {
    int16_t docCode;
    int32_t reserved2;
    int32_t record;
    const char* regNum;  // the registration number text
    int32_t reserved14;
    uint16_t date;
    uint8_t nationalCurrency;
    MeroFD* sum;  // the field that holds the document sum
    int32_t operation;
    int32_t reserved29;
    int32_t reserved33;
    int16_t firstKind;
    int32_t firstValue;
    int16_t secondKind;
    int32_t secondValue;
    uint32_t user;
    int16_t reserved53;
    int32_t reserved55;
};
#pragma pack(pop)
static_assert(sizeof(PostingParams) == 59 + 2 * (sizeof(void*) - 4) && offsetof(PostingParams, sum) == 21 + 4 &&
              offsetof(PostingParams, secondValue) == 45 + 8 && offsetof(PostingParams, reserved55) == 55 + 8);

}  // namespace velta
