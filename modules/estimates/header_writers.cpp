/*
 * Writes the headers of estimates and certificates from the module's global field buffers, by two
 * routes. The estimate goes through services that take the table as a whole, while the certificate
 * binds its fields as parameters of a named statement. Both routes put the given record into the
 * buffer first, so it stays there even when the write fails.
 */
#include "header_writers.h"

#include "estimate_tables.h"
#include "obligation_tables.h"
#include "statements.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/procs/maltorn.h"
#include "velta/site.h"

namespace velta::estimates {

namespace {

rt::Proxy<decl::dezorav::f_UpdTblValue_> f_UpdTblValue_;
rt::Proxy<decl::dezorav::f_InsTblValue_> f_InsTblValue_;

// The certificate's fields in the order of both statements' parameters.
constexpr const char* kCertificateFields[] = {"KshChng_Rcd",    "KshChng_KshRcd", "KshChng_SprType", "KshChng_Portion",
                                              "KshChng_NumRst", "KshChng_Dt",     "KshChng_Reason",  "KshChng_Cmt",
                                              "KshChng_MType",  "KshChng_OSum",   "KshChng_LstExp",  "KshChng_KRK",
                                              "KshChng_Stt",    "KshChng_RcdNmr", "KshChng_CdDoc"};

// The header carries its record and the site of the workstation that saves it.
void PrepareHeader(int32_t record) {
    g_tervane.rcd = record;
    g_tervane.cdSte = rt::XSite();
}

}  // namespace

DBTable_Tervane g_tervaneHeader;
DBTable_KshChng g_certificateHeader;

DBTable_Tervane::~DBTable_Tervane() { Close(); }

uint8_t DBTable_Tervane::Update(int32_t record) {
    if (record == 0) return 0;
    PrepareHeader(record);
    // The update also passes the record field as the key of the row to change; the insert needs
    // the table alone.
    return f_UpdTblValue_(&g_tervaneTable, &g_tervaneRcdField, 0, 0) != 0 ? 1 : 0;
}

uint8_t DBTable_Tervane::Insert(int32_t record) {
    if (record == 0) return 0;
    PrepareHeader(record);
    return f_InsTblValue_(&g_tervaneTable) != 0 ? 1 : 0;
}

DBTable_KshChng::~DBTable_KshChng() { Close(); }

uint8_t DBTable_KshChng::Update(int32_t record) {
    return Write(record, sql::kUpdateCertificate.name, sql::kUpdateCertificate.text);
}

uint8_t DBTable_KshChng::Insert(int32_t record) {
    return Write(record, sql::kInsertCertificate.name, sql::kInsertCertificate.text);
}

// The statement is closed again once it ran, so no data set outlives the call.
uint8_t DBTable_KshChng::Write(int32_t record, const char* name, const char* text) {
    if (record == 0) return 0;
    // Ends whatever an earlier use of this shared object may have left open before new parameters
    // are added.
    Close();
    for (const char* field : kCertificateFields) Params().Add(obligations::FieldOf(g_kshChangesTable, field));
    // KshChng_Rcd is among the bound fields, so the record must be in the buffer before the
    // statement runs.
    g_kshChanges.rcd = record;
    // Execute is skipped when Prepare fails, and the outcome is kept before Close.
    const bool written = Prepare(name, text, 0) != 0 && Execute(rt::StatementUse::kChangesRows) != 0;
    Close();
    return written ? 1 : 0;
}

}  // namespace velta::estimates
