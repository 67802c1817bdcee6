/*
 * Reads a card's code and name from XANL for two procedures. One fills text fields and finds the
 * card within its kind, by record or by code; the other joins both texts into a caller's buffer
 * and goes by record number alone. Both answer 1 for a card found and 0 otherwise, with storage
 * errors noted in the transcript.
 */
#include "analytic_names.h"

#include <algorithm>
#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "tables/text_fields.h"
#include "velta/abi/procs/hadrel.h"

namespace velta::host {

namespace {

constexpr int kByRecord = 0;
constexpr int kByCode = 1;

int ReadAnalyticName(int16_t kind, int32_t* record, MeroFD* code, MeroFD* name, int mode, int) {
    if (record == nullptr || (mode != kByRecord && mode != kByCode)) return 0;
    try {
        // Both statements keep the same columns and parameter numbers, so the binding and reading
        // below serve either.
        storage::Statement row = Host::Current()->tables().Catalogue().WorkConnection().Prepare(
            mode == kByRecord ? "SELECT XANL_RCD, XANL_CD, XANL_NM FROM XANL WHERE XANL_KRT = ?1 AND XANL_RCD = ?2"
                              : "SELECT XANL_RCD, XANL_CD, XANL_NM FROM XANL WHERE XANL_KRT = ?1 AND XANL_CD = ?2");
        row.Bind(1, int64_t{kind});
        if (mode == kByRecord)
            row.Bind(2, int64_t{*record});
        else
            row.Bind(2, ReadTextField(code));
        // When no card matches, the record cell and both fields keep their values.
        if (!row.Step()) return 0;
        *record = static_cast<int32_t>(row.ColumnInt(0));
        WriteTextField(code, storage::TextOf(row.Column(1)));
        WriteTextField(name, storage::TextOf(row.Column(2)));
        return 1;
    } catch (const storage::StorageError& error) {
        Host::Current()->transcript().Note(std::string("HADREL f_XReadAnlNm_: ") + error.what());
        return 0;
    }
}

// The item's code and name, from XANL by its record number; the account does not choose the item here.
uint8_t GetAnalyticString(int32_t, uint32_t itemLow, uint32_t itemHigh, char* text, int size) {
    if (text == nullptr || size <= 0) return 0;
    // Emptied before the query, so an unknown item or a storage error leaves an empty string and
    // not old bytes.
    text[0] = '\0';
    try {
        storage::Statement row = Host::Current()->tables().Catalogue().WorkConnection().Prepare(
            "SELECT XANL_CD, XANL_NM FROM XANL WHERE XANL_RCD = ?1");
        // The record number arrives in two halves: low 5 with high 1 gives 4294967301.
        row.Bind(1, static_cast<int64_t>((uint64_t{itemHigh} << 32) | itemLow));
        if (!row.Step()) return 0;
        const std::string found = storage::TextOf(row.Column(0)) + " " + storage::TextOf(row.Column(1));
        // The copy adds no terminator, so one byte is kept for it: with size 8, the eight bytes of
        // "12 Alpha" are cut to seven and the zero goes to index 7.
        found.copy(text, static_cast<size_t>(size) - 1);
        text[std::min(found.size(), static_cast<size_t>(size) - 1)] = '\0';
        return 1;
    } catch (const storage::StorageError& error) {
        Host::Current()->transcript().Note(std::string("HADREL f_GetXAnlString_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterAnalyticNames(Host& host) {
    host.linker().HostModule("HADREL").Add<decl::hadrel::f_XReadAnlNm_, &ReadAnalyticName>();
    host.linker().HostModule("HADREL").Add<decl::hadrel::f_GetXAnlString_, &GetAnalyticString>();
}

}  // namespace velta::host
