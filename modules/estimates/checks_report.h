// The hint window in which the consistency checks of estimate sums list what differs: the header,
// a group line for each budget and fund with the KPKV groups nested under it, and the lines.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::estimates {

class SumsReport {
public:
    // Opens and clears the window and writes the header.
    SumsReport();
    // Closes the groups, shows the window and closes it.
    ~SumsReport();
    SumsReport(const SumsReport&) = delete;
    SumsReport& operator=(const SumsReport&) = delete;

    // A group line for a budget and fund other than the last one's.
    void Budget(int8_t budget, int8_t fund);
    // A nested line "КПКВ: code name " for a KPKV other than the last one's.
    void Kpkv(int32_t record, MeroFD* code, MeroFD* name);
    // A line of the platform's format over fields (%D a field's value, %9.2D a sum).
    void Line(const char* format, ...);

private:
    static void Nest(bool& open);
    static void Unnest(bool& open);

    bool budgetOpen_ = false;
    bool kpkvOpen_ = false;
    int32_t budget_ = -1;
    int32_t kpkv_ = -1;
};

}  // namespace velta::estimates
