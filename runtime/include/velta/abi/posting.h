// The document tail that accompanies a document's postings into the ledger-posting module.
#pragma once

#include <cstdint>
#include <string>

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

}  // namespace velta
