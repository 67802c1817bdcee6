// The header of the commitment form kept in step with the document: enabled and shown controls and
// the basis-document combo.
#pragma once

namespace velta::savrel {

// RefreshUobHeader: the header's controls by the document's state.
void RefreshUobHeader();
// The basis-document combo offers the documents of the header's type.
void FillUobBasisCombo();

}  // namespace velta::savrel
