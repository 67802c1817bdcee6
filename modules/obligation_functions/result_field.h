// A procedure's result field: a static of the procedure, built on its first call and emptied at
// every call, answered whether or not the procedure found a value for it.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::keltrin {

class ResultField {
public:
    constexpr ResultField(const char* name, uint32_t type, uint16_t length = 0, uint8_t decimals = 0)
        : name_(name), type_(type), length_(length), decimals_(decimals) {}
    ResultField(const ResultField&) = delete;
    ResultField& operator=(const ResultField&) = delete;

    // The field, built when first asked for, emptied.
    MeroFD* Emptied();
    MeroFD* Field() { return &fd_; }
    char* Text() { return text_; }

private:
    const char* name_;
    uint32_t type_;
    uint16_t length_;
    uint8_t decimals_;
    bool built_ = false;
    MeroFD fd_;
    alignas(int64_t) char text_[TextBytes(51)] = {};
};

// Result sums keep 6 decimals.
constexpr uint8_t kSumDecimals = 6;

}  // namespace velta::keltrin
