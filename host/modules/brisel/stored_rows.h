// BRISEL's writes: the rows of one owner replaced whole, in one savepoint of the work connection, so
// a failed write leaves the old rows.
#pragma once

#include <functional>
#include <string>

#include "storage/connection.h"

namespace velta::host {

class Host;

// Runs the write; false, after a note naming the procedure, when the store refused it.
bool WriteRows(Host& host, const std::string& procedure, const std::function<void(storage::Connection&)>& write);

}  // namespace velta::host
