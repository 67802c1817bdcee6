// Opens a table for a scope when it is closed (open mode 2 of the table service), and closes it
// again; a table the module keeps open stays so.
#pragma once

#include "velta/abi/fd.h"
#include "velta/tables.h"

namespace velta::obligations {

class OpenForScope {
public:
    explicit OpenForScope(TableDescr* table)
        : table_(table), opened_(rt::XIsOpen(table) == 0 && rt::XOpenEx(table, 2) != 0) {}
    ~OpenForScope() {
        if (opened_) rt::XClose(table_);
    }
    OpenForScope(const OpenForScope&) = delete;
    OpenForScope& operator=(const OpenForScope&) = delete;

private:
    TableDescr* table_;
    bool opened_;
};

}  // namespace velta::obligations
