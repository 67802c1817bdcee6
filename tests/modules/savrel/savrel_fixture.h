// A host with Savrel's routines (the test module TestSavrelRoutines) or Savrel itself loaded, on
// the fixture of the obligation modules, and the module's state within reach.
#pragma once

#include <string>

#include "brasko_fixture.h"
#include "routines_exports.h"

namespace velta::test {

namespace sr = decl::test_savrel_routines;

class SavrelTest : public BraskoTest {
protected:
    void StartRoutines(uint8_t language = 1) {
        Start(language, "TestSavrelRoutines");
        state_ = Call<sr::f_State_>();
    }
    void StartSavrel() {
        product_ = true;
        Start(1, "Savrel");
    }
    void Configure(host::HostConfig& config) override {
        if (product_) config.moduleDir = BinaryDir() / "modules";
        config.debug = debug_;
    }
    // Debug mode, so the statements run go to the SQL protocol (SqlProt) once it is asked for.
    bool debug_ = false;

    // The module's record buffers and tables.
    SavrelState& State() { return *state_; }

private:
    SavrelState* state_ = nullptr;
    bool product_ = false;
};

}  // namespace velta::test
