/*
 * Reads one organisation parameter through LANTEM into a static field and returns it.
 */
#include "organisation_card_file.h"

#include "table_definition.h"
#include "velta/abi/procs/lantem.h"
#include "velta/proc.h"

namespace velta::obligations {
namespace {

rt::Proxy<decl::lantem::f_ReadOu_> f_ReadOu_;

// The organisation's parameters read: its analytic card file only.
int16_t g_cardFile;
MeroFD g_cardFileField = StoredField("Uno60_AnlCrd", nullptr, &g_cardFile, kInt16);
constexpr FieldList g_organisationFields = FieldsOf(g_cardFileField);

}  // namespace

int16_t OrganisationCardFile(int16_t organisation) {
    // Cleared first because the static keeps the last call's value, which organisation 0 would
    // otherwise return.
    g_cardFile = 0;
    if (organisation != 0) f_ReadOu_(&organisation, nullptr, 0, g_organisationFields, 0, 0, 6, 0, 0, 0);
    return g_cardFile;
}

}  // namespace velta::obligations
