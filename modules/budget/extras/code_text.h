// Text operations of the budget imports and statements.
#pragma once

#include <cstdint>
#include <string>

#include "velta/abi/fd.h"

namespace velta::budget {

// Trims the code in place (blanks, tabs, carriage returns and line feeds at both ends); a code of
// zeros only becomes empty, as an absent code.
void ZeroCodeClear(char* text);

// The CRC-32 of the text's bytes, started from 0 (velta/crc32.h); 0 for an empty or null text.
uint32_t XqwString_Crc32(const char* text);

// The name of a field descriptor.
const char* FieldDescPtr_Get(const MeroFD* field);

// Applied to each record number of a range, builds the value list of an SQL in-condition
// ("7,12,30") and counts the numbers.
class JoinNumbers {
public:
    explicit JoinNumbers(std::string& text) : text_(text) {}
    void operator()(uint32_t number);
    int Count() const { return count_; }

private:
    std::string& text_;
    bool started_ = false;
    int count_ = 0;
};

}  // namespace velta::budget
