/*
 * Ties saving to restoring and starting to finishing through object lifetime.
 */
#include "record_guards.h"

#include <cstdlib>

#include "host_procedures.h"
#include "velta/tables.h"

namespace velta::budget {

RecBufGuard::RecBufGuard(TableDescr* base) : base_(base), saved_(base != nullptr ? rt::XSaveRecBuf(base) : nullptr) {}

RecBufGuard::~RecBufGuard() {
    if (base_ == nullptr) return;
    rt::XRestRecBuf(base_, saved_);
    // The saved copy belongs to the guard and is freed only after the restore has read it.
    std::free(saved_);
}

WaitCoffee::WaitCoffee(const char* text) { StartCoffee(text); }

WaitCoffee::~WaitCoffee() { FinishCoffee(); }

}  // namespace velta::budget
