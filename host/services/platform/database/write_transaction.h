// Many writes on one ODBC connection as one transaction: autocommit off while it lives, rolled back
// unless committed, autocommit on again at its end.
#pragma once

#include <sql.h>

namespace velta::host {

class WriteTransaction {
public:
    explicit WriteTransaction(SQLHDBC connection);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool started() const { return started_; }
    // False when the server refused the commit (the writes are then rolled back).
    bool Commit();

private:
    SQLHDBC connection_;
    bool started_ = false;
    bool committed_ = false;
};

}  // namespace velta::host
