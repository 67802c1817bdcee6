// JORVAL's chart of accounts, read from the firm's table Pls (resources/schema/host_tables.sql).
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::host {

class Host;

class ChartOfAccounts {
public:
    explicit ChartOfAccounts(Host& host);

    // The code of the account record into the text field; 1 when found, else 0 and the text empty.
    // Without a text field the account's chart record (decl::jorval::ChartRecord) is filled instead.
    static int PlsRead(int16_t* account, MeroFD* code, int, int, int, int, int, int);
    static int OpenCrdBsTrn(int32_t document, int how);
};

}  // namespace velta::host
