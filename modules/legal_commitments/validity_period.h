// UobValidityPeriod: the validity period of the commitment preset from its basis document.
#pragma once

namespace velta::savrel {

// A contract gives its own period, clipped to the register day's year (unchanged when the contract
// is not found); any other basis starts on the register day and ends with its year, or the
// settings' number of days after it when autofill asks for that.
// The commitment form calls it when it takes a basis document (header_events.cpp).
void UobValidityPeriod();

}  // namespace velta::savrel
