// What Penrook.so, the administration library, offers an installation program: plain C functions,
// each declared here once. The build exports exactly the names declared with PENROOK_API (the
// version script is read from this file); nothing else of the library is visible.
// Windows are opaque handles; texts are UTF-8; out buffers are the caller's, of the sizes noted.
#pragma once

#include <cstdint>

#include "velta/abi/com.h"

#define PENROOK_API __attribute__((visibility("default")))

extern "C" {

// Table transfer between the server and table files; 0 done, else a connection or failure code.
PENROOK_API int BaseStore(void* owner, const char* dsnFile, const char* dataPath, const char* folder,
                          const char* platformDir, const char* caption, const char* dbaUser, const char* dbaPassword);
PENROOK_API int BaseStoreEx(void* owner, const char* dsnFile, const char* dataPath, const char* folder,
                            const char* platformDir, const char* caption, const char* table, const char* dbaUser,
                            const char* dbaPassword);
PENROOK_API int BaseDropEx(void* owner, const char* dsnFile, const char* dataPath, const char* folder,
                           const char* platformDir, const char* caption, const char* dbaUser, const char* dbaPassword);
PENROOK_API int BaseFlooder(void* owner, const char* dsnFile, const char* dataPath, const char* folder,
                            const char* platformDir, const char* caption, const char* dbaUser, const char* dbaPassword);
// The user and password are the caller's buffers of 260 bytes, which the call may fill.
PENROOK_API int BaseFlooderL(void* owner, const char* dsnFile, const char* dataPath, const char* folder,
                             const char* platformDir, const char* caption, char* dbaUser, char* dbaPassword);
PENROOK_API int BaseFlooderEx(void* owner, const char* dsnFile, const char* dataPath, const char* folder,
                              const char* platformDir, const char* caption, const char* tableFile, const char* dbaUser,
                              const char* dbaPassword);
PENROOK_API int ClearTables(void* owner, const char* rootFolder);
// out: 260 bytes.
PENROOK_API int GetUNCPath(const char* path, char* out);

// Server objects and structure conversion.
PENROOK_API int UpdateSQLObjects(void* owner, const char* dsnFolder);
PENROOK_API int OnlyConvert(void* owner, const char* rootFolder, const char* caption, const char* dbaUser,
                            const char* dbaPassword);
PENROOK_API int ConvertBases(void* owner, const char* rootFolder);

// Conversion with logging through the starter of a temporary station: 0 when it succeeded, else 1.
PENROOK_API int LogConvert(void* ignored1, void* ignored2, const char* rootFolder, uint32_t version1, uint32_t version2,
                           uint32_t version3, uint32_t version4);
PENROOK_API int LogConvertFirst(void* ignored1, void* ignored2, const char* rootFolder, uint32_t version1,
                                uint32_t version2, uint32_t version3, uint32_t version4);

// The setup facade: COM-style statuses.
PENROOK_API velta::HRESULT SInit(const char* kind, const char* server, const char* odbcDriver);
PENROOK_API velta::HRESULT STerm();
PENROOK_API velta::HRESULT SSetLogin(const char* user, const char* password);
PENROOK_API velta::HRESULT SGetDBList(char* out);
PENROOK_API velta::HRESULT SGetTSList(char* out, int kind);
PENROOK_API velta::HRESULT SCreateDB(const char* name, const char* options, const char* language);
PENROOK_API velta::HRESULT SCreateDBLite(char* outName);
PENROOK_API velta::HRESULT SGetBaseFilePath(char* outDataFolder, char* outLogFolder);
PENROOK_API velta::HRESULT SCreateODBCDataSource(const char* dataSource, const char* database, const char* unused);
PENROOK_API velta::HRESULT SLastErrorText(char* out, int size);
PENROOK_API velta::HRESULT SGetODBCDSNName(const char* path, int firm, char* out);
PENROOK_API velta::HRESULT SCreateDSNFile(const char* folder, int firm, const char* database);
PENROOK_API velta::HRESULT SGetIsBaseSecurity(void* unused, int* out);
PENROOK_API velta::HRESULT SCreateUser(const char* dataSource, const char* user, const char* password);
PENROOK_API velta::HRESULT SRefreshUser(const char* dataSource, const char* user);
PENROOK_API velta::HRESULT SDropUser(const char* dataSource, const char* user);
PENROOK_API velta::HRESULT SIsUserPresent(const char* dataSource, const char* user, int* out);

// Application users and password storage.
PENROOK_API int CreateVeltaUser(void* unused, const char* rootFolder, const char* user, const char* password,
                                const char* fullName);
PENROOK_API int EncryptPass(const char* password, char* out);
PENROOK_API int SGetRandomUserPrefix();

// ODBC drivers: out of GetDriverList holds 4096 bytes; the attributes are key=value entries, each
// ending with a zero byte, the list with an empty entry.
PENROOK_API int GetDriverList(const char* substring, char* out);
PENROOK_API int ShowDSNDialog(void* owner, const char* odbcDriver, const char* attributes);
PENROOK_API int CheckODBCDriverVersion(void* owner, const char* odbcDriver);

// Service exports: out of SCreateGuid holds at least 22 bytes.
PENROOK_API int SCreatePort(int serverPort);
PENROOK_API int SCreateGuid(char* out);
PENROOK_API int SNumberToBinary(uint32_t number, const char* path);
PENROOK_API int DeleteIniSection(const char* path);
PENROOK_API int SetPaths(const char* dsnFile, const char* dataPath, const char* platformDir);
PENROOK_API int SSetTranslete();
PENROOK_API int SSetCollate(const char* language);

}  // extern "C"
