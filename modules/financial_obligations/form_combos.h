// The combos of the obligation form whose items other modules keep.
#pragma once

namespace velta::brasko {

// Attaches the counterparty combo over the form's counterparty and its short code.
void AttachRfoCombos();

}  // namespace velta::brasko
