// The counterparty an obligation import makes when the file names one the host lacks.
#pragma once

#include <cstdint>

#include "velta/abi/procs/dezorav.h"

namespace velta::budget {

// Fills the record of a new counterparty: code, "EXT", kind, name and, by the kind, the EDRPOU or the
// tax code; each text cut to its width by whole characters. The id, account and note stay as they are.
void FillNewPartner(decl::dezorav::NewPartnerRecord& record, const char* code, const char* name, uint8_t legalEntity,
                    const char* edrpou);

// Writes the counterparty through DEZORAV; its id, or 0 when it was not written.
int32_t WriteNewPartner(decl::dezorav::NewPartnerRecord& record);

}  // namespace velta::budget
