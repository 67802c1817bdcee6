// The document tail that accompanies a document's postings into the ledger-posting module.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"

namespace velta {

// The tail record of a document, copied by value into the posting module's calls. Its two texts
// are the posting module's to fill; a module hands them over empty.
struct CEntDocTail {
    CEntDocTail(uint32_t tailRecord, uint16_t tailKind) : record(tailRecord), kind(tailKind) {}

    uint32_t reserved1 = 0;
    const char* first = "";
    const char* second = "";
    uint16_t reserved2 = 0;
    uint32_t record;
    uint16_t kind;  // 311 a financial obligation
    uint32_t reserved3 = 0;
    uint8_t flag = 0;
};

// The posting parameters a document hands to the posting module: the stored 59-byte layout with
// its four addresses at native width. The addresses are the caller's, valid during the call only.
#pragma pack(push, 1)
struct PostingParams {
    int16_t docCode;
    int32_t row;  // the row record of a document posted row by row, else 0
    int32_t record;
    const char* regNum;  // the registration number text
    int32_t reserved14;
    uint16_t date;
    uint8_t nationalCurrency;
    MeroFD* sum;  // the field that holds the document sum
    int32_t operation;
    MeroFD* rate;  // the field that holds the currency rate, or null
    const char* note;
    int16_t firstKind;
    int32_t firstValue;
    int16_t secondKind;
    int32_t secondValue;
    uint32_t user;
    uint32_t reserved53;
    uint16_t reserved57;
};
#pragma pack(pop)
// Each address before an offset widens it by the bytes a native address adds.
constexpr size_t kPostingAddressExtra = sizeof(void*) - 4;
static_assert(sizeof(PostingParams) == 59 + 4 * kPostingAddressExtra &&
              offsetof(PostingParams, sum) == 21 + kPostingAddressExtra &&
              offsetof(PostingParams, note) == 33 + 3 * kPostingAddressExtra &&
              offsetof(PostingParams, reserved57) == 57 + 4 * kPostingAddressExtra);

// What the typical-operation editor calls to regenerate a document's postings under the
// (possibly changed) operation; non-zero when it generated.
using PostingGenerator = int (*)(int32_t operation);

// The 80-byte header block of a document exchange: the header's table and the address of its
// record.
struct ExchangeBlock {
    const TableDescr* table;
    int32_t* record;
    uint8_t reserved[80 - 2 * sizeof(void*)];
};
static_assert(sizeof(ExchangeBlock) == 80);

}  // namespace velta
