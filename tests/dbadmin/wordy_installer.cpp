// An ODBC installer for tests whose every request fails with eight error records of 1,024
// characters each, more than a box of 8,192 characters can hold.
#include <odbcinst.h>

#include <algorithm>
#include <cstring>

extern "C" {

BOOL INSTAPI SQLConfigDataSource(HWND, WORD, LPCSTR, LPCSTR) { return 0; }

RETCODE INSTAPI SQLInstallerError(WORD record, DWORD* code, LPSTR message, WORD size, WORD* length) {
    constexpr WORD kRecords = 8;
    constexpr size_t kLength = 1024;
    if (record < 1 || record > kRecords) return SQL_NO_DATA;
    if (code != nullptr) *code = ODBC_ERROR_GENERAL_ERR;
    if (message != nullptr && size > 0) {
        const size_t kept = std::min(kLength, static_cast<size_t>(size - 1));
        std::memset(message, static_cast<int>('a' + record), kept);
        message[kept] = '\0';
    }
    if (length != nullptr) *length = kLength;
    return SQL_SUCCESS;
}

}  // extern "C"
