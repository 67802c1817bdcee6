// Brasko's dictionaries. "_RUB_BAS" carries the obligation tables and the module's named fields;
// "_BAN_BAS" the bank-document register; the others are filled by the Parts that own their
// entries and start empty.
#include "dictionaries.h"

#include <array>
#include <cstddef>

#include "named_fields.h"
#include "obligation_tables.h"
#include "velta/dictionaries.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

constexpr FdHead Header(const char* name) {
    FdHead header;
    header.name = name;
    header.kind = kFdDictionary;
    return header;
}

// A dictionary: {next, header, entries..., null}, registered with the chain when built.
template <size_t Entries>
struct Dictionary {
    explicit Dictionary(const char* name, std::array<FdHead*, Entries> entries) : header(Header(name)) {
        chain[1] = &header;
        for (size_t i = 0; i < Entries; ++i) chain[2 + i] = entries[i];
        rt::DictionaryRegistration{chain.data()};
    }
    FdHead header;
    std::array<PIC, Entries + 3> chain{};
};

std::array<FdHead*, 11 + kNamedFieldCount> RubBasEntries() {
    std::array<FdHead*, 11 + kNamedFieldCount> entries{
        &ob::g_rubRecTable, &ob::g_rubKekvTable, &ob::g_rubFkekTable,  &ob::g_rubFinTable,
        &ob::g_tRubFkekTable, &ob::g_tmKekvTable, &ob::g_rfoGrpTable, &ob::g_fDocSPayTable,
        &ob::g_finAnlTable, &ob::g_tFinAnlTable, &ob::g_prdDocUsrTable};
    for (size_t i = 0; i < kNamedFieldCount; ++i) entries[11 + i] = g_namedFields[i];
    return entries;
}

Dictionary<11 + kNamedFieldCount> g_rubBas("_RUB_BAS", RubBasEntries());
Dictionary<1> g_banBas("_BAN_BAS", {&ob::g_bnkDocRTable});
Dictionary<0> g_rubFun("_RUB_FUN", {});
Dictionary<0> g_stAnl("_ST_ANL", {});
Dictionary<0> g_stFcl("_ST_FCL", {});
Dictionary<0> g_sklClFn("_SKLCLFN", {});
Dictionary<0> g_accPlFn("_ACCPLFN", {});
Dictionary<0> g_sklGrCl("_SKLGRCL", {});
Dictionary<0> g_finEnt("_FIN_ENT", {});
Dictionary<0> g_flowP5("_FLOW_P5", {});
Dictionary<0> g_stSrd("_ST_SRD", {});
Dictionary<0> g_stSkl("_ST_SKL", {});
Dictionary<0> g_stPls("_ST_PLS", {});
Dictionary<0> g_stOsb("_ST_OSB", {});
Dictionary<0> g_stClc("_ST_CLC", {});
Dictionary<0> g_dogBud("_DOG_BUD", {});
Dictionary<0> g_fnoPrfd("_FNO_PRFD", {});

}  // namespace

PIC* const g_linkedDictionaries[] = {
    g_rubBas.chain.data(),  g_banBas.chain.data(), g_rubFun.chain.data(), g_stAnl.chain.data(),
    g_stFcl.chain.data(),   g_sklClFn.chain.data(), g_accPlFn.chain.data(), g_sklGrCl.chain.data(),
    g_finEnt.chain.data(),  g_flowP5.chain.data(), g_stSrd.chain.data(),  g_stSkl.chain.data(),
    g_stPls.chain.data(),   g_stOsb.chain.data(),  g_stClc.chain.data(),  g_dogBud.chain.data(),
    g_fnoPrfd.chain.data(), nullptr};

}  // namespace velta::brasko
