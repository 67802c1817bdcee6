// Procedures of the host's module KELVOS: the links of documents to estimate records.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::kelvos {

// A document's estimate link as the module keeps it: the cell of the linked estimate record, the
// document's kind and the cell of its record id.
struct KelvosLink {
    uint8_t reserved[8];
    int32_t* estimate;       // 0: no link
    int32_t docKind;         // 311 an obligation, 35 a legal commitment
    int32_t* record;         // the document's record id
    uint8_t fromCommitment;  // 1 while the legal commitment's link is shown for the obligation
};

// Writes the document's link to its estimate record; non-zero when written.
VELTA_PROCEDURE(KELVOS, s_SaveKelvosLnkD_, int(KelvosLink* link, int reserved));

// The document's link: the linked estimate record into the link's cell; non-zero when the document
// has one (the cell is left alone when not).
VELTA_PROCEDURE(KELVOS, s_GetKelvos_, int(KelvosLink* link));
// The estimate combo's item procedure (KAVUNE f_cmbAddUsrCombo_) over a link: kComboSelect offers the
// estimate records by id, kComboEdited and kComboShow keep the record of the link's cell (1 when it
// exists; else the link is none), kComboClear leaves the document without a link.
VELTA_PROCEDURE(KELVOS, s_ProcCmb_Kelvos_,
                int(int message, uint32_t codeControl, uint32_t nameControl, KelvosLink* link));

}  // namespace velta::decl::kelvos
