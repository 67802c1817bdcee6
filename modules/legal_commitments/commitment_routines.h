// The routines that the legal-commitment editor's form, callback and pages share: writing the
// commitment, deleting one, closing and opening marked ones, and the document's script card.
#pragma once

#include <cstdint>

#include "document_script.h"
#include "velta/abi/fd.h"

namespace velta::savrel {

// UobWriteRecord flags.
enum WriteFlags : uint32_t {
    kWriteErrorMark = 1,    // RubRec_Err
    kWriteKeepLines = 2,    // leave the KEKV lines
    kWriteRewrite = 8,      // rewrite the current record instead of inserting
    kWriteInserted = 0x10,  // set once a record has been inserted
};

// The commitment's card for CASPIN's pre-posting script.
extern obligations::DocumentScript g_script;

// Writes the commitment from the working fields with the register day of the RubD2 buffer: a new
// one (isNew) is inserted first; the record, its header and (unless kWriteKeepLines) its KEKV lines
// go in one transaction. 1 stored; 0 when nothing was (no register day, the record lock refused, or
// a write failed).
int UobWriteRecord(uint8_t isNew, uint32_t flags);
// Deletes the commitment with its KEKV lines and analytics rows. 1 deleted; 0 when nothing was: not
// found, declined (unless silent), not lockable, posted, with financial obligations, refused by the
// script, or a write failed. The record lock is released on every path.
int UobDelete(int32_t record, uint8_t silent);
// Runs the script at the stage on the commitment reloaded from its record; 1 when there is no
// script or it ran without refusing.
int UobDeleteScript(int32_t stage);
// Saves the commitment of the editor (g_editor, g_saveContext): 1 saved; 0 when a save runs
// already, the estimate refused it (after its message), the record lock or a write failed, or the
// script refused (then nothing of it was stored).
int SaveUobDocument();
// Closes (1) or opens (0) the base's current commitment and the marked ones of the mark list.
void UobCloseOpen(uint8_t close, int32_t unused, TableDescr* base, uint32_t markList);

}  // namespace velta::savrel
