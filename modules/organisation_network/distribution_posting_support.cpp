/*
 * Gives the posting operations their common surroundings: a state byte held for a scope, the
 * ledger's description of the header in the buffer, and the default storage place, which depends
 * on that byte at the moment of the call.
 */
#include "distribution_posting_support.h"

#include "distribution_posting.h"
#include "network_tables.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/boxes.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/site.h"
#include "velta/window_helpers.h"

namespace velta::network {

namespace {

constexpr int16_t kRowStorageKind = 2;

SystemInfo* Info() { return maltorn::s_GetDornInfo_(); }

}  // namespace

// Without system information 0 is kept and nothing is written. Nested scopes give their values
// back in reverse order.
ModuleStateByte::ModuleStateByte(uint8_t value) : kept_(Info() != nullptr ? Info()->editorByte : 0) {
    if (Info() != nullptr) Info()->editorByte = value;
}
ModuleStateByte::~ModuleStateByte() {
    if (Info() != nullptr) Info()->editorByte = kept_;
}

// The header's number is copied at the call, so a document built earlier does not follow a later
// change of g_distr.
obligations::LedgerDocument DistrLedgerDocument() {
    return {.code = kDistrDocCode,
            .header = &g_kshDistrTable,
            .record = g_distr.rcd,
            .number = "",
            .handsHeaderBlock = true};
}

std::optional<obligations::StoragePlace> DefaultRowStoragePlace() {
    return obligations::DefaultStoragePlace(Info() != nullptr ? Info()->editorByte : 0, kRowStorageKind);
}

uint8_t NationalCurrency() { return rt::XSystemInfo().nationalCurrency; }

// Only the low 16 bits of the server's value are kept, the width of the dates used here.
uint16_t ServerDate() { return static_cast<uint16_t>(maltorn::s_GetSrvDateTime_(0)); }

}  // namespace velta::network
