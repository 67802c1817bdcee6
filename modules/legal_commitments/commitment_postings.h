// The postings of a legal commitment: PELDOR's typical-operation editor for the current commitment,
// with the fields its posting templates read (FIN\_URO_PRFD.PIC), and the posting parameters.
#pragma once

#include <cstdint>

namespace velta::savrel {

constexpr int kUobPostingsCommand = 274;

// 1 while the form's own command runs the editor: the save then does not run it again.
extern uint8_t g_prwEditing;

// Opens the editor for the commitment of RubRec_Rcd when it is stored; fromSave 1 when the save
// has the editor bring the postings up to date. An answer of 2 marks the run's postings changed
// for good.
void EditUobPostings(uint8_t fromSave);
// The form's postings command: the commitment saved first, then its loaded postings in the editor,
// only where the accounting lets postings be edited.
void UobPostingsCommand();
// Hands PELDOR the posting parameters of the commitment in the record buffer and refreshes its
// postings.
void SaveUobPrwParams();
// The same for the commitment of that id, read from the server; the record buffer stays as it was,
// and an id no commitment has changes nothing.
void f_SaveRubPrwExt_(int32_t record);

}  // namespace velta::savrel
