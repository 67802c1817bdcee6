// Procedures of the host's payment-document module WESKAN.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::weskan {

// The payment's amount := the sum of its kind-1 breakdown: by KEKV (mode 0) or by analytic cards
// (mode 1); non-zero on success.
VELTA_PROCEDURE(WESKAN, f_BankDocChangeSm_, int(int32_t payment, int mode));
// Shows the documents linked with the document of that kind.
VELTA_PROCEDURE(WESKAN, f_VisualDocumentsLinks_, int(int32_t record, int16_t docKind));
// What the organisation owes the counterparty by notes payable on the date, in the currency at its
// quotation kind, into the sum field; non-zero on success.
VELTA_PROCEDURE(WESKAN, f_GetPtnNotesPayable_,
                int(int32_t counterparty, uint16_t date, uint8_t quotationKind, uint8_t currency, int reserved,
                    MeroFD* sum));

}  // namespace velta::decl::weskan
