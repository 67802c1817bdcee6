/*
 * Ties the IMPORG_ names of the distribution file's fields to the members of one global record,
 * and finds a field by name through the layout lookup that the network files use.
 */
#include "distribution_vdd_record.h"

#include "ksh_imp_layout.h"

namespace velta::network {

VddRecord g_vdd;

std::vector<obligations::LayoutVariable> VddVariables() {
    using obligations::VariableOf;
    // The list is built over g_vdd itself, so a further name needs a member there first.
    VddRecord& r = g_vdd;
    return {
        VariableOf("IMPORG_NRGL", r.nrgl), VariableOf("IMPORG_DAGL", r.dagl),   VariableOf("IMPORG_NLSA", r.nlsa),
        VariableOf("IMPORG_KVKD", r.kvkd), VariableOf("IMPORG_DK", r.dk),       VariableOf("IMPORG_KTER", r.kter),
        VariableOf("IMPORG_NOB", r.nob),   VariableOf("IMPORG_NRA", r.nra),     VariableOf("IMPORG_NAZB", r.nazb),
        VariableOf("IMPORG_NLSK", r.nlsk), VariableOf("IMPORG_KEKVD", r.kekvd), VariableOf("IMPORG_KFKD", r.kfkd),
        VariableOf("IMPORG_KPK", r.kpk),   VariableOf("IMPORG_S0", r.s0),       VariableOf("IMPORG_S1", r.s1),
        VariableOf("IMPORG_S2", r.s2),     VariableOf("IMPORG_NAZ", r.naz),     VariableOf("IMPORG_FN", r.fn),
        VariableOf("IMPORG_PON", r.pon),   VariableOf("IMPORG_FB", r.fb),       VariableOf("IMPORG_POB", r.pob),
        VariableOf("IMPORG_RIV", r.riv),   VariableOf("IMPORG_SK", r.sk),       VariableOf("IMPORG_KOD", r.kod),
    };
}

// Has no search of its own, so a caller must test for null before using the field.
MeroFD* VddField(const char* name) { return KshImpField(name); }

}  // namespace velta::network
