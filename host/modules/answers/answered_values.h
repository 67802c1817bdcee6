// Host modules of which the modules rely only on a value: the department of an employee (ZUBRAT),
// a responsible's code (RUMBEL), a journal's code and name (PORVEK6), a tax sum (FALKIR), an
// assigned tax base (NUBREK), notes payable (WESKAN), an accounting object's bank account number and
// a country's and a region's code (DEZORAV), settlement balances (GISMOL) and a payment's tax
// invoice (KUMBAL, its record), a trade document's sums (BELTRO: its values "NAME=sum" go into the
// linked fields of those names). Each procedure writes the values a test or
// scenario set for it into its fields in order (a text, or a number at the field's decimals) and
// answers 1; without values it answers 0 and leaves its fields. The call log keeps every call.
#pragma once

#include <string>
#include <vector>

namespace velta::host {

class Host;

void RegisterAnsweredValues(Host& host);
// The values the procedure ("MODULE.name") answers from now on.
void SetAnsweredValues(const std::string& procedure, std::vector<std::string> values);

}  // namespace velta::host
