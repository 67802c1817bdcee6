// TestQuilmarRoutines' visa page: the budget card's visa page run as a form of its own.
#pragma once

#include <cstdint>

namespace velta::test_quilmar {

// Runs the visa page of the budget (0: a new one) on the structure, editable or not, with the queued
// UI script; `out` gets "<holder text>|<check mark>|<note>\n" for every visa row drawn, in the order
// drawn. Answers the form's end code.
int32_t VisaPage(int32_t structure, int32_t budget, int32_t editable, char* out, uint32_t size);

// The page run as above for a scenario, which keeps no rows: the form's end code.
int32_t OpenVisaPage(int32_t structure, int32_t budget, int32_t editable);
// The chain rules over the visas "ID PARENT ROLE_HAS_USERS SET;...": 1 when the visa may change.
int32_t VisaChain(const char* visas, int32_t visa);

}  // namespace velta::test_quilmar
