// The currency of a commitment's basis document against the currency its accounting object keeps
// its books in.
#pragma once

#include <cstdint>

namespace velta::savrel {

constexpr int kBasisInvoice = 3;
constexpr int kBasisContract = 9;
constexpr int kBasisAccount = 16;

// pOUVal: the currency of the register day's accounting object ("X60_Val"); 0 when it has none.
uint8_t UobObjectCurrency();
// The basis document of the header may be taken in the object's currency: its own currency, or a
// foreign one converted at a rate the user gave for an object kept in the national currency.
// False after the mismatch message.
bool CheckUobBasisCurrency(uint8_t objectCurrency);

}  // namespace velta::savrel
