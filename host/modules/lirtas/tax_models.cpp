/*
 * Finds a tax model among those stored by AddTaxModel and returns its record and both names
 * through the caller's arguments. Models have to be added after RegisterTaxModels, which empties
 * the map.
 */
#include "tax_models.h"

#include <map>

#include "core/host.h"
#include "core/linker.h"
#include "tables/text_fields.h"
#include "velta/abi/procs/lirtas.h"

namespace velta::host {

namespace {

struct TaxModel {
    std::string shortName, name;
};

// The models of the host that runs; registering the procedure starts with none.
std::map<int32_t, TaxModel> g_models;

constexpr int kByRecord = 0;
constexpr int kByShortName = 1;

int TaxModelInfo(int32_t* model, MeroFD* shortName, MeroFD* name, int mode) {
    if (model == nullptr) return 0;
    // Starting from end() makes a mode other than the two known ones find nothing, and then no
    // argument is written.
    auto found = g_models.end();
    if (mode == kByRecord) found = g_models.find(*model);
    if (mode == kByShortName) {
        const std::string wanted = ReadTextField(shortName);
        // The map is walked in record order, so if records 3 and 8 share a short name, 3 is found.
        for (found = g_models.begin(); found != g_models.end() && found->second.shortName != wanted; ++found) {
        }
    }
    if (found == g_models.end()) return 0;
    *model = found->first;
    WriteTextField(shortName, found->second.shortName);
    WriteTextField(name, found->second.name);
    return 1;
}

}  // namespace

void RegisterTaxModels(Host& host) {
    g_models.clear();
    host.linker().HostModule("LIRTAS").Add<decl::lirtas::f_TrdGetTaxMdlInfo_, &TaxModelInfo>();
}

void AddTaxModel(int32_t record, std::string shortName, std::string name) {
    g_models[record] = {std::move(shortName), std::move(name)};
}

}  // namespace velta::host
