/*
 * Holds the one set of export parameters and the one export record, and ties their members to
 * named fields. The form, the queries and the layout thus reach the same storage: a query fills
 * the record by field name, the row rules change it in place, and the layout writes it out. Since
 * the bindings keep addresses, the two globals must stay where they are for the program's life.
 */
#include "export_fields.h"

#include <array>

#include "import_layouts.h"
#include "table_definition.h"

namespace velta::estimates {

ExportParameters g_exportParameters;
ExportRecord g_exportRecord;

namespace {

using obligations::kInt32;
using obligations::VariableOf;

ExportParameters& p = g_exportParameters;
ExportRecord& r = g_exportRecord;

// The field table takes the addresses of the members, so each member's width must match the kInt32
// given here.
MeroFD g_ownFields[] = {
    DataField("DetStt_IsUser", &p.topNumbered, kInt32, 0, 0, "Номер файла по коду верхнего уровня"),
    DataField("DetStt_IsUserTop", &p.siteOnly, kInt32, 0, 0, "Только организация текущего места"),
    DataField("KshOrg_DKU", &r.treasury, kInt32, 0, 0, "Номер казначейства"),
};
// Tied to the position of KshOrg_DKU in the table above; an entry put before it must move this
// index.
MeroFD& g_treasuryField = g_ownFields[2];

}  // namespace

// Each name is paired with the member that stores its value, so a renamed layout field has to be
// renamed here as well.
std::vector<obligations::LayoutVariable> ExportVariables() {
    return {
        VariableOf("prmImpPlnTp", p.planType),     VariableOf("prmImpBjt", p.budget),
        VariableOf("prmImpMType", p.fundKind),     VariableOf("prmImpMinus", p.negate),
        VariableOf("prmImpSprTp", p.sprType),      VariableOf("KshImp_NewNR", p.newRegister),
        VariableOf("KshImp_NewNmr", p.newNumber),  VariableOf("KshImp_NewDt", p.newDate),
        VariableOf("IMPORG_BUDGET", r.budget),     VariableOf("IMPORG_SRK", r.srk),
        VariableOf("IMPORG_KVK", r.kvk),           VariableOf("IMPORG_KPOL", r.netCode),
        VariableOf("IMPORG_UDK", r.department),    VariableOf("IMPORG_VDK", r.division),
        VariableOf("IMPORG_NR", r.registerNumber), VariableOf("IMPORG_NOM", r.number),
        VariableOf("IMPORG_DAT", r.date),          VariableOf("IMPORG_CHECKSUM", r.checksum),
    };
}

// The pointers lead into the static table and stay valid after the returned vector is gone.
std::vector<FdHead*> ExportOwnEntries() {
    std::vector<FdHead*> entries;
    for (MeroFD& field : g_ownFields) entries.push_back(&field);
    return entries;
}

MeroFD* const* ExportRecordFields() {
    // Built on the first call, so the KshImpField lookups don't run during static initialisation.
    // The size counts eleven fields and the closing null, at which AddResults stops; a new field
    // means raising it.
    static const std::array<MeroFD*, 12> fields = {KshImpField("IMPORG_BUDGET"),
                                                   KshImpField("IMPORG_SRK"),
                                                   KshImpField("IMPORG_KVK"),
                                                   KshImpField("IMPORG_KPOL"),
                                                   &g_treasuryField,
                                                   KshImpField("IMPORG_UDK"),
                                                   KshImpField("IMPORG_VDK"),
                                                   KshImpField("IMPORG_NR"),
                                                   KshImpField("IMPORG_NOM"),
                                                   KshImpField("IMPORG_DAT"),
                                                   KshImpField("IMPORG_CHECKSUM"),
                                                   nullptr};
    return fields.data();
}

}  // namespace velta::estimates
