// Procedures of the host's journal module PORVEK6: the user's rights on the journals of documents.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::porvek6 {

// What a user may do in a journal: choose it for a new document, open or unlink its documents.
enum JournalAction : int { kJournalChoose = 0, kJournalOpen = 1, kJournalUnlink = 2 };

// Non-zero when the user may do the action in the journal; the first and third arguments are 1.
VELTA_PROCEDURE(PORVEK6, s_JR_GetAccess_, int(int kind, int16_t journal, int mode, int action));

// The journal combo's item procedure, handed to KAVUNE's f_cmbAddUsrCombo_: the journals of a
// business process and document code (rows of JR) over the block's addresses of the document-code
// word and of the chosen journal's word. The name control (the code control without one) shows the
// chosen journal's name: kComboSelect offers the journals' names, kComboEdited chooses the journal
// of the name shown (1 when there is one), kComboShow shows the chosen journal's name (1 when it
// exists, else the name is emptied), kComboClear chooses none.
struct JournalComboBlock {
    uint8_t process;
    const int16_t* docCode;
    int16_t* journal;
    uint8_t flag;  // 1
};
VELTA_PROCEDURE(PORVEK6, s_JR_ProcCmb_,
                int(int message, uint32_t codeControl, uint32_t nameControl, JournalComboBlock* block));
// The same combo over the same block as the lists of documents offer it.
VELTA_PROCEDURE(PORVEK6, s_JR_ProcAdvCmb_,
                int(int message, uint32_t codeControl, uint32_t nameControl, JournalComboBlock* block));

// The code and name of a document's journal into the two text fields (mode 9 for settlement
// documents, else 6); non-zero when the journal exists.
VELTA_PROCEDURE(PORVEK6, s_JR_ReadD_,
                int(int mode, int16_t docKind, int32_t journal, MeroFD* code, MeroFD* name, int reserved6,
                    int reserved7));

// The user chooses the journal of the kind that documents move to, offered from the journal in the
// cell, which gets the choice; non-zero when one was chosen.
VELTA_PROCEDURE(PORVEK6, s_JR_EditMove_, uint8_t(int process, int kind, int16_t* journal));

}  // namespace velta::decl::porvek6
