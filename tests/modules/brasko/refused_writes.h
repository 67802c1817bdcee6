// Makes the store refuse a kind of change to a table, wherever the catalogue keeps it.
#pragma once

#include <algorithm>
#include <string>

#include "storage/connection.h"

namespace velta::test {

// INSERT, UPDATE (or UPDATE OF a column) or DELETE on the table fails with "refused" from now on.
inline void RefuseWrites(storage::Connection& database, const std::string& table, const std::string& change) {
    std::string trigger = "refuse_" + table + "_" + change;
    std::replace(trigger.begin(), trigger.end(), ' ', '_');
    storage::Statement schemas = database.Prepare("SELECT name FROM pragma_database_list");
    std::string schema;
    while (schema.empty() && schemas.Step()) {
        const std::string name = std::get<std::string>(schemas.Column(0));
        storage::Statement found = database.Prepare("SELECT 1 FROM " + name +
                                                    ".sqlite_master WHERE type = 'table' AND name = '" + table + "'");
        if (found.Step()) schema = name;
    }
    database.Execute("CREATE TRIGGER " + schema + "." + trigger + " BEFORE " + change + " ON " + table +
                     " BEGIN SELECT RAISE(ABORT, 'refused'); END");
}

}  // namespace velta::test
