// Procedures of the host's journal module PORVEK6: the user's rights on the journals of documents.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::porvek6 {

// What a user may do in a journal: choose it for a new document, open or unlink its documents.
enum JournalAction : int { kJournalChoose = 0, kJournalOpen = 1, kJournalUnlink = 2 };

// Non-zero when the user may do the action in the journal; the first and third arguments are 1.
VELTA_PROCEDURE(PORVEK6, s_JR_GetAccess_, int(int kind, int16_t journal, int mode, int action));

// The journal combo: the journals of a business process and document code (rows of JR). The
// block holds the addresses of the document-code word and of the chosen journal's word.
struct JournalComboBlock {
    uint8_t process;
    const int16_t* docCode;
    int16_t* journal;
    uint8_t flag;  // 1
};
enum JournalComboMessage : int {
    kJournalFill = 0,  // argument: the combo control; its items are the journals' names
    kJournalRead = 1,  // argument: a text of 50 characters := the chosen journal's name, empty when none
    kJournalPick = 2,  // argument: an item's position; the chosen journal := that item's journal
};
// Non-zero when it did what the message asks.
VELTA_PROCEDURE(PORVEK6, s_JR_ProcCmb_, int(JournalComboBlock* block, int message, intptr_t argument));

}  // namespace velta::decl::porvek6
