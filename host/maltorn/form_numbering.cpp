#include "form_numbering.h"

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "velta/abi/procs/numbering.h"

namespace velta::host {

namespace {

namespace m = decl::maltorn;

// BRISEL's register of the table (NmrReg); 0 when its documents are not numbered.
uint16_t RegisterOf(const char* table) {
    Host& host = *Host::Current();
    try {
        storage::Statement row =
            host.tables().Catalogue().WorkConnection().Prepare("SELECT NmrReg_Rcd FROM NmrReg WHERE NmrReg_Table = ?");
        row.Bind(1, std::string(table));
        return row.Step() ? static_cast<uint16_t>(row.ColumnInt(0)) : 0;
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("MALTORN s_InitNmrBos_: ") + error.what());
        return 0;
    }
}

int InitNmrBos(uint16_t* handle, TableDescr* table, int, int, MeroFD*, MeroFD*, MeroFD*, uint16_t*, int, uint32_t,
               uint32_t, MeroBFrame*, uint8_t, uint16_t*) {
    if (handle == nullptr || table == nullptr || table->name == nullptr) return 0;
    *handle = RegisterOf(table->name);
    return 1;
}

int ProcDocNmr(int, intptr_t) { return 0; }

int TermNmrBos(int) { return 1; }

// The number and date fields stay as the form set them: numbering here never locks them.
int SetNmrAccess() { return 1; }

}  // namespace

void RegisterFormNumbering(Host& host) {
    ProcedureTable& maltorn = host.linker().HostModule("MALTORN");
    maltorn.Add<m::s_InitNmrBos_, &InitNmrBos>();
    maltorn.Add<m::s_ProcDocNmr_, &ProcDocNmr>();
    maltorn.Add<m::s_TermNmrBos_, &TermNmrBos>();
    maltorn.Add<m::s_SetNmrAccess_, &SetNmrAccess>();
}

}  // namespace velta::host
