// UobClearBasis: the header of the commitment editor without a basis document.
#pragma once

namespace velta::savrel {

// Empties the basis document, the counterparty, the texts and the KEKV lines; the validity ends
// with the server date's year; the first line counts as no recall; the commitment is open.
void UobClearBasis();

}  // namespace velta::savrel
