// Scope guards of the budget windows: each undoes its effect on every way out of the scope.
#pragma once

#include "velta/abi/fd.h"

namespace velta::budget {

// Keeps a copy of the base's record buffer and puts it back at the end of the scope; without a base
// it holds and restores nothing.
class RecBufGuard {
public:
    explicit RecBufGuard(TableDescr* base);
    ~RecBufGuard();
    RecBufGuard(const RecBufGuard&) = delete;
    RecBufGuard& operator=(const RecBufGuard&) = delete;

private:
    TableDescr* base_;
    void* saved_;
};

// The wait indicator with the text for the life of the scope.
class WaitCoffee {
public:
    explicit WaitCoffee(const char* text);
    ~WaitCoffee();
    WaitCoffee(const WaitCoffee&) = delete;
    WaitCoffee& operator=(const WaitCoffee&) = delete;
};

}  // namespace velta::budget
