// What the basis-document combos share: the block of the most recent combo message, the date limit
// of the invoices offered, the fields of the combo's controls, and the steps that take a chosen or
// looked-up document into the caller's variables.
#pragma once

#include <cstdint>

#include "obligation_functions/exports.h"
#include "velta/abi/procs/beltro.h"

namespace velta::keltrin {

// The current block, whichever combo sent the message last; a financial obligation's block is
// taken with its contract-operation entry null.
extern decl::keltrin::RdComboBlock g_currentBlock;
// Written by each attach of either combo, read by both filters; 0: no limit.
extern uint16_t g_dateLimit;

// The fields the combo's controls show; null for a control not given, or given without a field.
struct ComboFields {
    MeroFD* code;
    MeroFD* name;
};
// A control given without a field is the caller's fault: shown in developer mode, and the
// operation goes on without that field.
ComboFields CheckControls(uint32_t codeControl, uint32_t nameControl);

// The chosen invoice or account of the id, read with its sum into the block's sum field, taken
// into the caller's variables; the name field takes its name when given. False when not found.
bool TakeInvoice(int32_t invoice, const ComboFields& fields);
bool TakeAccount(int32_t account, const ComboFields& fields);
// The contract of the block's id, named by its code text, into the caller's variables; the name
// field takes the code text formatted as a contract's name.
void TakeContract(const char* code, const ComboFields& fields);

// The lookups behind message 60502: the document of the current id into the caller's variables;
// non-zero when found.
int RdLookup(const ComboFields& fields);
int RdFinLookup(const ComboFields& fields);
// The selections behind message 317; non-zero when a document was chosen.
int RdDictionary(uint32_t codeControl, uint32_t nameControl);
int RdFinDictionary(uint32_t codeControl, uint32_t nameControl);

int f_GetDogISm_(int32_t operation, MeroFD* sum);

}  // namespace velta::keltrin
