/*
 * Looks up centres in both directions, code by record and record by code, in a map shared by the
 * whole process. Registering empties the map, so centres have to be added after it.
 */
#include "responsibility_centres.h"

#include <map>

#include "core/host.h"
#include "core/linker.h"
#include "tables/text_fields.h"
#include "velta/abi/procs/rumbel.h"

namespace velta::host {

namespace {

// The centres of the host that runs; registering the procedure starts with none.
std::map<int16_t, std::string> g_centres;

constexpr int kCodeOfRecord = 1;
constexpr int kRecordOfCode = 2;

// In mode 1 the record is the input and the code field is written; in mode 2 it is the other way
// round. Another mode answers 0, and so does a code the field does not take.
int Centre(int16_t* centre, MeroFD* code, int, int mode) {
    if (centre == nullptr) return 0;
    if (mode == kCodeOfRecord) {
        const auto found = g_centres.find(*centre);
        return found != g_centres.end() && WriteTextField(code, found->second) ? 1 : 0;
    }
    if (mode != kRecordOfCode) return 0;
    const std::string wanted = ReadTextField(code);
    // The map runs in record order, so when two records share a code the lower one answers.
    // Without a match the caller's record is left as it was.
    for (const auto& [record, text] : g_centres) {
        if (text != wanted) continue;
        *centre = record;
        return 1;
    }
    return 0;
}

}  // namespace

void RegisterResponsibilityCentres(Host& host) {
    g_centres.clear();
    host.linker().HostModule("RUMBEL").Add<decl::rumbel::f_GetDogOtvD_, &Centre>();
}

void AddResponsibilityCentre(int16_t record, std::string code) { g_centres[record] = std::move(code); }

}  // namespace velta::host
