// The estimates window's commands that hand over to other units: the text import into the current
// estimate, the DBF export of estimates with its parameter form, the checks of estimate sums, the certificate
// report's parameters, and the style of a posted document's row.
#pragma once

#include <cstdint>

namespace velta::estimates {

// The commands 279, 1400, 11 and 16; 1 when consumed.
int RunListCommand(int command);
// Command 1949: the certificate report's parameters handed to the report; 0 when the form was not
// confirmed.
int PrepareCertificateReport();
// The row style of the grid's current document: 516 when a row of it is posted to the ledger.
void StylePostedRow(uint32_t grid, int32_t topLevel);

}  // namespace velta::estimates
