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

}  // namespace velta::decl::kelvos
