/*
 * Copies a document's analytics rows into the editor's temporary table and back. Both directions
 * are a pair of SQL statements, clear the target and then fill it from the source, run by one
 * shared template with the document's kind and number as parameters.
 */
#include "analytics_rows.h"

#include "core/host.h"
#include "core/linker.h"
#include "row_copies.h"
#include "velta/abi/procs/norgai.h"

namespace velta::host {

namespace {

namespace norgai = decl::norgai;

// One direction of the rows: the target's rows of the document go, the source's come in.
struct RowMove {
    const char* procedure;
    const char* clear;
    const char* copy;
};

// The temporary table is emptied completely. The condition is always true and is there so that
// this statement names the same two parameters as the copy.
constexpr RowMove kLoad = {
    "f_LoadFinAnl_", "DELETE FROM temp.TFinAnl WHERE ?1 = ?1 AND ?2 = ?2",
    "INSERT INTO temp.TFinAnl (FinAnl_RcdAnl, FinAnl_FlowRcd, FinAnl_Sm) SELECT FinAnl_RcdAnl, FinAnl_FlowRcd, "
    "FinAnl_Sm FROM FinAnl WHERE FinAnl_CdDoc = ?1 AND FinAnl_DocRcd = ?2"};
// The temporary rows do not carry their document, so its kind and number are written back from the
// parameters.
constexpr RowMove kSave = {
    "f_SaveFinAnl_", "DELETE FROM FinAnl WHERE FinAnl_CdDoc = ?1 AND FinAnl_DocRcd = ?2",
    "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_FlowRcd, FinAnl_RcdAnl, FinAnl_Sm) SELECT ?1, ?2, "
    "FinAnl_FlowRcd, FinAnl_RcdAnl, FinAnl_Sm FROM temp.TFinAnl"};

// Each move makes a function of its own with the signature the table expects; the third argument
// is not used.
template <const RowMove& move>
uint8_t Move(int16_t docKind, int32_t document, int32_t) {
    return CopyRows(move.procedure, {move.clear, move.copy}, {docKind, document}) ? 1 : 0;
}

}  // namespace

void RegisterAnalyticsRows(Host& host) {
    ProcedureTable& norgai = host.linker().HostModule("NORGAI");
    norgai.Add<norgai::f_LoadFinAnl_, &Move<kLoad>>();
    norgai.Add<norgai::f_SaveFinAnl_, &Move<kSave>>();
}

}  // namespace velta::host
