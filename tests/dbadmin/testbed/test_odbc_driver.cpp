// An ODBC driver for tests of logins only: SQLConnect accepts the password of
// $VELTA_TEST_DRIVER_PASSWORD ("right" when unset) and refuses any other with the state "28000";
// it runs no statements.
#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// One struct serves environments, connections and statements alike, so a function can cast the
// handle it gets without asking for its type.
struct Handle {
    SQLSMALLINT type;
    std::string state;  // the diagnostic of the last call, empty when it succeeded
    std::string message;
};

// SQL_NTS marks a zero-terminated text; with another length that many bytes are taken, and no
// terminator is needed. A null pointer counts as empty.
std::string Text(SQLCHAR* text, SQLSMALLINT length) {
    if (text == nullptr) return {};
    const char* chars = reinterpret_cast<const char*>(text);
    return length == SQL_NTS ? std::string(chars) : std::string(chars, static_cast<size_t>(length));
}

}  // namespace

extern "C" {

// The parent handle is ignored, so handles do not depend on one another here. The empty state
// means that there is no diagnostic yet.
SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE, SQLHANDLE* out) {
    if (out == nullptr) return SQL_ERROR;
    *out = new Handle{type, {}, {}};
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT, SQLHANDLE handle) {
    delete static_cast<Handle*>(handle);
    return SQL_SUCCESS;
}

// Attributes are accepted and forgotten, so that setting one does not stop a login.
SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }
SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLConnect(SQLHDBC connection, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR* password,
                             SQLSMALLINT passwordLength) {
    auto* handle = static_cast<Handle*>(connection);
    const char* expected = std::getenv("VELTA_TEST_DRIVER_PASSWORD");
    // The variable is read at each login, so a change applies to the next one. Set but empty, it
    // demands an empty password.
    if (Text(password, passwordLength) == (expected != nullptr ? expected : "right")) {
        // Drops the refusal of an earlier attempt on the same handle, which SQLGetDiagRec would
        // otherwise still report.
        handle->state.clear();
        return SQL_SUCCESS;
    }
    handle->state = "28000";
    handle->message = "[velta test driver] login refused";
    return SQL_ERROR;
}

SQLRETURN SQL_API SQLDisconnect(SQLHDBC) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT, SQLHANDLE handle, SQLSMALLINT record, SQLCHAR* state, SQLINTEGER* native,
                                SQLCHAR* message, SQLSMALLINT size, SQLSMALLINT* length) {
    const auto* diagnosed = static_cast<const Handle*>(handle);
    // A handle has one record at most; asking for the second ends a caller's loop over the
    // records.
    if (record != 1 || diagnosed == nullptr || diagnosed->state.empty()) return SQL_NO_DATA;
    // Five characters and the terminator, the fixed size of an SQLSTATE buffer.
    if (state != nullptr) std::memcpy(state, diagnosed->state.c_str(), 6);
    if (native != nullptr) *native = 0;
    if (message != nullptr && size > 0) {
        // One byte is kept for the terminator. The message has 33 characters: a buffer of 10
        // receives 9 of them, while the length below still reports 33, which tells the caller that
        // it was cut.
        const size_t kept = std::min(diagnosed->message.size(), static_cast<size_t>(size - 1));
        std::memcpy(message, diagnosed->message.data(), kept);
        message[kept] = '\0';
    }
    if (length != nullptr) *length = static_cast<SQLSMALLINT>(diagnosed->message.size());
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetInfo(SQLHDBC, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT size, SQLSMALLINT* length) {
    const char* text = type == SQL_DRIVER_ODBC_VER ? "03.00" : "";
    if (value != nullptr && size > 0) {
        std::strncpy(static_cast<char*>(value), text, static_cast<size_t>(size));
        // strncpy writes no terminator when the text fills the buffer.
        static_cast<char*>(value)[size - 1] = '\0';
    }
    if (length != nullptr) *length = static_cast<SQLSMALLINT>(std::strlen(text));
    return SQL_SUCCESS;
}

}  // extern "C"
