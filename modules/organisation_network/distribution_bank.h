// Bank flow documents of distribution rows: formed through NORGAN for the rows without a link of the
// kind of movement, deleted through GANDUR with their links, and looked up per row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velta/abi/utf8.h"

namespace velta::network {

// The chosen statement: a paying object makes outgoing documents, a receiving one incoming
// documents of its account.
struct StatementChoice {
    int16_t payingObject;     // OuRcd
    int16_t receivingObject;  // OuRcd2
    std::string account;      // CrtSchSch of the receiving object
    uint16_t date;            // sDistrExtDtBeg
    std::string number;       // sDistrExtNm
};

// 1 when at least one flow document was formed for the distribution in the buffer.
int KshDistrMakeStatements(int32_t distribution, const StatementChoice& choice);
// 1 when at least one was deleted; `partial` becomes 1 when GANDUR refused one.
int KshDistrDeleteStatements(int32_t distribution, int* partial);
int KshDistrFlowLinkExists(int64_t row, int movement);

// The purpose text of a row's flow document, at most 250 characters.
std::string DistrFlowPurpose(const char* number, uint16_t date, const char* kpkv, const char* kdb, const char* kekv);

// An accounting object the statement form offers: its name, record and (receiving) account.
struct StatementObject {
    std::string name;
    int16_t record;
    std::string account;
};
std::vector<StatementObject> StatementObjects(int32_t distribution, bool receiving);

}  // namespace velta::network
