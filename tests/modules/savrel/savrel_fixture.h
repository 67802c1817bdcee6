// A host with Savrel's routines (the test module TestSavrelRoutines) or Savrel itself loaded, on
// the fixture of the obligation modules, and the module's state within reach.
#pragma once

#include <string>

#include "brasko_fixture.h"
#include "commitment_exchange.h"
#include "routines_exports.h"

namespace velta::test {

namespace sr = decl::test_savrel_routines;

class SavrelTest : public BraskoTest {
protected:
    void StartRoutines(uint8_t language = 1) {
        Start(language, "TestSavrelRoutines");
        OpenPayments();
        state_ = Call<sr::f_State_>();
    }
    void StartSavrel() {
        product_ = true;
        Start(1, "Savrel");
        OpenPayments();
    }
    void TearDown() override {
        if (paymentsOpen_) Service().Close(&obligations::g_fDocSPayTable);
        paymentsOpen_ = false;
        if (analyticsOpen_) Service().Close(&obligations::g_tFinAnlTable);
        analyticsOpen_ = false;
        BraskoTest::TearDown();
    }
    void Configure(host::HostConfig& config) override {
        if (product_) config.moduleDir = BinaryDir() / "modules";
        config.debug = debug_;
    }
    // Commitment 100 of register day 70 in the editor: the register day and the record current,
    // the working fields and tmKEKV loaded from them.
    void LoadCommitment() {
        State().rubD->rcd = 70;
        Service().SelectIndex(State().rubDTable, 2);
        ASSERT_EQ(Service().GetKey(State().rubDTable), 1);
        State().rubRec->rcd = 100;
        Service().SelectIndex(State().rubRecTable, 2);
        ASSERT_EQ(Service().GetKey(State().rubRecTable), 1);
        Call<sr::f_Exchange_>(int32_t{obligations::kExchangeDocument}, int32_t{obligations::kExchangeLoad});
        // The analytic breakdown the editor's run keeps, which the save stores.
        if (!analyticsOpen_) {
            ASSERT_EQ(Service().OpenEx(&obligations::g_tFinAnlTable, 2), 1);
            analyticsOpen_ = true;
        }
    }
    // Debug mode, so the statements run go to the SQL protocol (SqlProt) once it is asked for.
    bool debug_ = false;

    // The module's record buffers and tables.
    SavrelState& State() { return *state_; }

private:
    // The bank documents' cash-flow breakdown, which the obligations list reads and only the
    // obligation editor opens.
    void OpenPayments() {
        ASSERT_EQ(Service().Open(&obligations::g_fDocSPayTable, 2), 1);
        paymentsOpen_ = true;
    }
    bool paymentsOpen_ = false;
    bool analyticsOpen_ = false;
    SavrelState* state_ = nullptr;
    bool product_ = false;
};

}  // namespace velta::test
