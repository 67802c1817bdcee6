// Penrook.so loaded as an installation program loads it, for the tests that call its exports by name.
#pragma once

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace velta::penrook {

class LoadedPenrook : public testing::Test {
protected:
    void SetUp() override {
        library_ = dlopen(VELTA_PENROOK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
    }
    void TearDown() override {
        if (library_ != nullptr) dlclose(library_);
    }
    // The export of that name; a missing one fails the test instead of being called.
    template <typename Function>
    Function* Export(const char* name) {
        auto* function = reinterpret_cast<Function*>(dlsym(library_, name));
        if (function == nullptr) throw std::runtime_error(std::string("no export ") + name);
        return function;
    }

    void* library_ = nullptr;
};

}  // namespace velta::penrook
