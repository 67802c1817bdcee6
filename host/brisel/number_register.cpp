#include "number_register.h"

#include <cstdio>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "velta/abi/procs/numbering.h"

namespace velta::host {

namespace {

namespace b = decl::brisel;

storage::Connection& Work() { return Host::Current()->tables().Catalogue().WorkConnection(); }

void Note(const std::string& text) { Host::Current()->transcript().Note("BRISEL " + text); }

int IsDocNumerable(uint16_t handle) {
    try {
        storage::Statement row = Work().Prepare("SELECT 1 FROM NmrReg WHERE NmrReg_Rcd = ?");
        row.Bind(1, int64_t{handle});
        return handle != 0 && row.Step() ? 1 : 0;
    } catch (const storage::StorageError& error) {
        Note(std::string("s_IsDocNumerable_: ") + error.what());
        return 0;
    }
}

// The register keeps one sequence whatever the key's parts are.
int DocNmrSetPartValues(uint16_t, MeroFD*, MeroFD*, int) { return 1; }

// The register's next number goes into the text field; the answer is the register's record.
int64_t GetDocNumberPrm(MeroFD* numberField, uint16_t handle, uint16_t, TableDescr*, int, int, MeroFD*, const char*,
                        int) {
    if (numberField == nullptr || IsDocNumerable(handle) == 0) return 0;
    try {
        Work()
            .Prepare("UPDATE NmrReg SET NmrReg_Last = NmrReg_Last + 1 WHERE NmrReg_Rcd = ?")
            .Bind(1, int64_t{handle})
            .Run();
        storage::Statement row = Work().Prepare("SELECT NmrReg_Last FROM NmrReg WHERE NmrReg_Rcd = ?");
        row.Bind(1, int64_t{handle});
        if (!row.Step()) return 0;
        // Digits only, one byte each, so the field's length in characters bounds them.
        std::snprintf(static_cast<char*>(numberField->storage), size_t{numberField->length} + 1, "%lld",
                      static_cast<long long>(row.ColumnInt(0)));
        return handle;
    } catch (const storage::StorageError& error) {
        Note(std::string("s_GetDocNumberPrm_: ") + error.what());
        return 0;
    }
}

// The register keeps only its last number, so a number given back leaves nothing to undo; the call
// log shows it.
int DeleteDocNumber(int, int64_t, uint16_t) { return 1; }

}  // namespace

void RegisterNumberRegisters(Host& host) {
    ProcedureTable& brisel = host.linker().HostModule("BRISEL");
    brisel.Add<b::s_IsDocNumerable_, &IsDocNumerable>();
    brisel.Add<b::s_DocNmrSetPartValues_, &DocNmrSetPartValues>();
    brisel.Add<b::s_GetDocNumberPrm_, &GetDocNumberPrm>();
    brisel.Add<b::s_DeleteDocNumber_, &DeleteDocNumber>();
}

}  // namespace velta::host
