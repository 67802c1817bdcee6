// Exports whose work comes with later parts of the library: each answers its failure code.
#include "exports.h"
#include "result_codes.h"

using velta::E_FAIL;
using velta::HRESULT;
using velta::penrook::kMissingOrNotCreated;
using velta::penrook::NotBuilt;

int BaseStore(void*, const char*, const char*, const char*, const char*, const char*, const char*, const char*) {
    return NotBuilt<kMissingOrNotCreated>();
}
int BaseStoreEx(void*, const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                const char*) {
    return NotBuilt<kMissingOrNotCreated>();
}
int BaseFlooder(void*, const char*, const char*, const char*, const char*, const char*, const char*, const char*) {
    return NotBuilt<kMissingOrNotCreated>();
}
int BaseFlooderL(void*, const char*, const char*, const char*, const char*, const char*, char*, char*) {
    return NotBuilt<kMissingOrNotCreated>();
}
int BaseFlooderEx(void*, const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                  const char*) {
    return NotBuilt<kMissingOrNotCreated>();
}
int ClearTables(void*, const char*) { return NotBuilt<kMissingOrNotCreated>(); }
int UpdateSQLObjects(void*, const char*) { return NotBuilt<kMissingOrNotCreated>(); }
int OnlyConvert(void*, const char*, const char*, const char*, const char*) { return NotBuilt<kMissingOrNotCreated>(); }
int ConvertBases(void*, const char*) { return NotBuilt<kMissingOrNotCreated>(); }

HRESULT SInit(const char*, const char*, const char*) { return NotBuilt<E_FAIL>(); }
HRESULT STerm() { return NotBuilt<E_FAIL>(); }
HRESULT SSetLogin(const char*, const char*) { return NotBuilt<E_FAIL>(); }
HRESULT SGetDBList(char*) { return NotBuilt<E_FAIL>(); }
HRESULT SGetTSList(char*, int) { return NotBuilt<E_FAIL>(); }
HRESULT SCreateDB(const char*, const char*, const char*) { return NotBuilt<E_FAIL>(); }
HRESULT SCreateDBLite(char*) { return NotBuilt<E_FAIL>(); }
HRESULT SGetBaseFilePath(char*, char*) { return NotBuilt<E_FAIL>(); }
HRESULT SCreateODBCDataSource(const char*, const char*, const char*) { return NotBuilt<E_FAIL>(); }
HRESULT SLastErrorText(char*, int) { return NotBuilt<E_FAIL>(); }
HRESULT SGetODBCDSNName(const char*, int, char*) { return NotBuilt<E_FAIL>(); }
HRESULT SCreateDSNFile(const char*, int, const char*) { return NotBuilt<E_FAIL>(); }
HRESULT SGetIsBaseSecurity(void*, int*) { return NotBuilt<E_FAIL>(); }
HRESULT SCreateUser(const char*, const char*, const char*) { return NotBuilt<E_FAIL>(); }
HRESULT SRefreshUser(const char*, const char*) { return NotBuilt<E_FAIL>(); }
HRESULT SDropUser(const char*, const char*) { return NotBuilt<E_FAIL>(); }
HRESULT SIsUserPresent(const char*, const char*, int*) { return NotBuilt<E_FAIL>(); }

int CreateVeltaUser(void*, const char*, const char*, const char*, const char*) {
    return NotBuilt<kMissingOrNotCreated>();
}
int EncryptPass(const char*, char*) { return NotBuilt<0>(); }
int SGetRandomUserPrefix() { return NotBuilt<0>(); }
