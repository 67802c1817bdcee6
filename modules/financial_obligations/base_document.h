// The base document of the obligation in its form: a new type resets it, a document picked may
// set the first KEKV line's sum, and its registration date is proposed.
#pragma once

namespace velta::brasko {

// The base document of the former type and its registration go.
void ResetRfoBaseDocument();
// With the setting and a sum of the document, the first KEKV line not yet paid takes the smaller
// of its commitment line's unpaid rest and that sum; then the registration date is proposed.
void TakeRfoBaseDocument();
// An empty registration date takes the date of the registration document.
void ProposeRfoRegistrationDate();

}  // namespace velta::brasko
