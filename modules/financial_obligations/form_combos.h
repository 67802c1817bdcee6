// The combos of the obligation form whose items other modules keep.
#pragma once

namespace velta::brasko {

// Attaches the account, base-document, counterparty, estimate and financing-source combos; the
// estimate combo shows the obligation's link, or the legal commitment's when the obligation has none.
void AttachRfoCombos();
// The base-document combo offers the documents of the obligation's base-document type; without a
// type it has no items and is hidden.
void RefreshRfoBaseDocCombo();
// The base-document combo lists the documents of the counterparty the form shows now.
void KeepRfoPrevCounterparty();

}  // namespace velta::brasko
