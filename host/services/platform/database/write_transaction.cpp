/*
 * Switches a connection to manual commit for the object's life, then restores autocommit.
 */
#include "write_transaction.h"

#include <sqlext.h>

namespace velta::host {

WriteTransaction::WriteTransaction(SQLHDBC connection) : connection_(connection) {
    started_ = SQL_SUCCEEDED(
        SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0));
}

WriteTransaction::~WriteTransaction() {
    if (!started_) return;
    // The rollback must precede the switch below: ODBC commits an open transaction when autocommit
    // is turned on.
    if (!committed_) SQLEndTran(SQL_HANDLE_DBC, connection_, SQL_ROLLBACK);
    SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

bool WriteTransaction::Commit() {
    committed_ = SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, connection_, SQL_COMMIT));
    return committed_;
}

}  // namespace velta::host
