#include "form_numbering.h"

#include <string>

#include "brisel/number_register.h"
#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "values/field_storage.h"
#include "velta/abi/procs/numbering.h"

namespace velta::host {

namespace {

namespace maltorn = decl::maltorn;

// The numbering of the form that runs: the document's fields, as the form's buffer holds them.
struct FormNumbering {
    uint16_t handle = 0;
    MeroFD* record = nullptr;  // the number's record in the register
    MeroFD* number = nullptr;  // the number's text
    bool isNew = false;
};
FormNumbering g_numbering;

void Note(const std::string& procedure, const storage::StorageError& error) {
    Host::Current()->transcript().Note("MALTORN " + procedure + ": " + error.what());
}

int64_t RecordOf(const MeroFD* field) {
    int64_t record = 0;
    if (field == nullptr || field->storage == nullptr ||
        !values::ReadStoredInteger(field->storage, field->type, record))
        return 0;
    return record;
}

const char* TextOf(const MeroFD* field) {
    return field != nullptr && field->type == kTypeText ? static_cast<const char*>(field->storage) : nullptr;
}

// BRISEL's register of the table (NmrReg); 0 when its documents are not numbered.
uint16_t RegisterOf(const char* table) {
    Host& host = *Host::Current();
    try {
        storage::Statement row =
            host.tables().Catalogue().WorkConnection().Prepare("SELECT NmrReg_Rcd FROM NmrReg WHERE NmrReg_Table = ?");
        row.Bind(1, std::string(table));
        return row.Step() ? static_cast<uint16_t>(row.ColumnInt(0)) : 0;
    } catch (const storage::StorageError& error) {
        Note("s_InitNmrBos_", error);
        return 0;
    }
}

int InitNmrBos(uint16_t* handle, TableDescr* table, int, int, MeroFD* registerField, MeroFD* numberField, MeroFD*,
               uint16_t*, int, uint32_t, uint32_t, MeroBFrame*, uint8_t isNew, uint16_t*) {
    if (handle == nullptr || table == nullptr || table->name == nullptr) return 0;
    *handle = RegisterOf(table->name);
    g_numbering = {*handle, registerField, numberField, isNew != 0};
    return 1;
}

int ProcDocNmr(int, intptr_t) { return 0; }

// An unsaved new document gives its number back; a saved one keeps the number it took, which the user
// may have typed over the proposal.
int TermNmrBos(int notSaved) {
    const FormNumbering numbering = g_numbering;
    g_numbering = {};
    const int64_t record = RecordOf(numbering.record);
    if (record == 0) return 1;
    try {
        if (notSaved == 0) {
            KeepNumber(record, NumberValue(TextOf(numbering.number)));
        } else if (numbering.isNew) {
            GiveBackNumber(record);
        }
        return 1;
    } catch (const storage::StorageError& error) {
        Note("s_TermNmrBos_", error);
        return 0;
    }
}

// The register refuses a number another document holds, whatever its date.
int TestDupNumber(uint16_t handle, TableDescr*, int, int, const char* number, MeroFD*, uint16_t, uint8_t) {
    if (handle == 0) return 0;
    const int64_t own = handle == g_numbering.handle ? RecordOf(g_numbering.record) : 0;
    try {
        return NumberInUse(handle, NumberValue(number), own) ? 1 : 0;
    } catch (const storage::StorageError& error) {
        Note("s_TestDupNumber_", error);
        return 0;
    }
}

// The number and date fields stay as the form set them: numbering here never locks them.
int SetNmrAccess() { return 1; }

}  // namespace

void RegisterFormNumbering(Host& host) {
    g_numbering = {};
    ProcedureTable& maltorn = host.linker().HostModule("MALTORN");
    maltorn.Add<maltorn::s_InitNmrBos_, &InitNmrBos>();
    maltorn.Add<maltorn::s_ProcDocNmr_, &ProcDocNmr>();
    maltorn.Add<maltorn::s_TermNmrBos_, &TermNmrBos>();
    maltorn.Add<maltorn::s_TestDupNumber_, &TestDupNumber>();
    maltorn.Add<maltorn::s_SetNmrAccess_, &SetNmrAccess>();
}

}  // namespace velta::host
