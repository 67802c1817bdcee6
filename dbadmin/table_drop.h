// Dropping every table of the catalogue's data source, on a worker beside the transfer dialog.
#pragma once

namespace velta::penrook {

// The worker: connects (inside the dialog), drops each table with a file name and ends the dialog
// with 0, a connection's code, 1001 on Cancel, or 1002 when a table was not dropped (after the others
// were tried).
void DropCatalogueTables();

}  // namespace velta::penrook
