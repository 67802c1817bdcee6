#include "analytics_rows.h"

#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "velta/abi/procs/norgai.h"

namespace velta::host {

namespace {

namespace n = decl::norgai;

// One direction of the rows: the target's rows of the document go, the source's come in.
struct RowMove {
    const char* procedure;
    const char* clear;
    const char* copy;
};

constexpr RowMove kLoad = {
    "f_LoadFinAnl_", "DELETE FROM temp.TFinAnl WHERE ?1 = ?1 AND ?2 = ?2",
    "INSERT INTO temp.TFinAnl (FinAnl_RcdAnl, FinAnl_FlowRcd, FinAnl_Sm) SELECT FinAnl_RcdAnl, FinAnl_FlowRcd, "
    "FinAnl_Sm FROM FinAnl WHERE FinAnl_CdDoc = ?1 AND FinAnl_DocRcd = ?2"};
constexpr RowMove kSave = {
    "f_SaveFinAnl_", "DELETE FROM FinAnl WHERE FinAnl_CdDoc = ?1 AND FinAnl_DocRcd = ?2",
    "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_FlowRcd, FinAnl_RcdAnl, FinAnl_Sm) SELECT ?1, ?2, "
    "FinAnl_FlowRcd, FinAnl_RcdAnl, FinAnl_Sm FROM temp.TFinAnl"};

// Both statements with the document bound as ?1 and ?2, in one savepoint; 0 after a note when the
// store refuses (TFinAnl is not open, the write fails).
template <const RowMove& move>
uint8_t Move(int16_t docKind, int32_t document, int32_t) {
    Host& host = *Host::Current();
    storage::Connection& connection = host.tables().Catalogue().WorkConnection();
    try {
        connection.Begin();
        try {
            for (const char* sql : {move.clear, move.copy})
                connection.Prepare(sql).Bind(1, int64_t{docKind}).Bind(2, int64_t{document}).Run();
        } catch (...) {
            connection.Rollback();
            throw;
        }
        if (connection.Commit()) return 1;
        host.transcript().Note(std::string("NORGAI ") + move.procedure + ": commit failed");
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("NORGAI ") + move.procedure + ": " + error.what());
    }
    return 0;
}

}  // namespace

void RegisterAnalyticsRows(Host& host) {
    ProcedureTable& norgai = host.linker().HostModule("NORGAI");
    norgai.Add<n::f_LoadFinAnl_, &Move<kLoad>>();
    norgai.Add<n::f_SaveFinAnl_, &Move<kSave>>();
}

}  // namespace velta::host
