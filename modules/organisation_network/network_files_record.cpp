/*
 * Holds the two global value sets behind the network files and makes them reachable by name.
 * g_file is one exchange record: NetworkFileVariables ties its members to the IMPORG_ names, and
 * FillFromOrganisation loads it from an organisation. g_export holds the export form's choices,
 * reached through the field table g_formFields. Both are single shared instances, so a new fill
 * overwrites the previous record, which must have been used by then.
 */
#include "network_files_record.h"

#include <cstring>
#include <iterator>

#include "ksh_imp_layout.h"
#include "lookups.h"
#include "table_definition.h"
#include "velta/text.h"

namespace velta::network {

NetworkFileRecord g_file;
ExportChoice g_export;

namespace {

using obligations::kByte;
using obligations::kDate;
using obligations::StoredField;
using obligations::TextField;

// A short alias that lets the table below point into g_export.
ExportChoice& e = g_export;
// Each entry carries the address of a g_export member, so a value stored through the field is at
// once the one seen in g_export. The type given must match the member's width: kByte for the
// uint8_t switches, kDate for the uint16_t dates.
MeroFD g_formFields[] = {
    StoredField("cF_FIO", nullptr, &e.on[kFioFile], kByte),
    StoredField("cKMIN", nullptr, &e.on[kKminFile], kByte),
    StoredField("cFPO", nullptr, &e.on[kFpoFile], kByte),
    StoredField("cFMEREGA", nullptr, &e.on[kFmeregaFile], kByte),
    StoredField("cFPOCOR", nullptr, &e.on[kFpoCorFile], kByte),
    StoredField("cFMRGCOR", nullptr, &e.on[kFmrgCorFile], kByte),
    TextField("sF_FIO", nullptr, e.names[kFioFile]),
    TextField("sKMIN", nullptr, e.names[kKminFile]),
    TextField("sFPO", nullptr, e.names[kFpoFile]),
    TextField("sFMEREGA", nullptr, e.names[kFmeregaFile]),
    TextField("sFPOCOR", nullptr, e.names[kFpoCorFile]),
    TextField("sFMRGCOR", nullptr, e.names[kFmrgCorFile]),
    TextField("KshChanHistoryKVK", nullptr, e.kvk),
    StoredField("KshChanHistoryDate", nullptr, &e.date, kDate),
    StoredField("prmOrgDtExp", nullptr, &e.importDate, kDate),
};

// Collects pointers to the fields, not copies, so the array must outlive the list. The static
// g_formFields does.
std::vector<FdHead*> Entries(MeroFD* first, MeroFD* last) {
    std::vector<FdHead*> entries;
    for (MeroFD* field = first; field != last; ++field) entries.push_back(field);
    return entries;
}

// A linear search with an exact, case-sensitive comparison. The caller must be ready for null.
MeroFD* Named(std::span<MeroFD> fields, const char* name) {
    for (MeroFD& field : fields)
        if (std::strcmp(field.name, name) == 0) return &field;
    return nullptr;
}

}  // namespace

// These fields come from the _KSH_IMP layout, while those of the export form are searched for in
// the table above.
MeroFD* NetworkFileField(const char* name) { return KshImpField(name); }

MeroFD* ExportFormField(const char* name) { return Named(g_formFields, name); }

std::span<MeroFD> NetworkFileFields() { return KshImpFields(); }

std::vector<obligations::LayoutVariable> NetworkFileVariables() {
    using obligations::VariableOf;
    // Every member of NetworkFileRecord has its pair in this list. A member added to the record
    // stays outside the exchange names until it gets a line here too.
    NetworkFileRecord& r = g_file;
    return {
        VariableOf("IMPORG_KPOL", r.kpol),     VariableOf("IMPORG_KOKPO", r.kokpo),   VariableOf("IMPORG_NPO", r.npo),
        VariableOf("IMPORG_NPOP", r.npop),     VariableOf("IMPORG_SRK", r.srk),       VariableOf("IMPORG_KRK", r.krk),
        VariableOf("IMPORG_KOBL", r.kobl),     VariableOf("IMPORG_DKU", r.dku),       VariableOf("IMPORG_UDK", r.udk),
        VariableOf("IMPORG_VDK", r.vdk),       VariableOf("IMPORG_KVK", r.kvk),       VariableOf("IMPORG_RM", r.rm),
        VariableOf("IMPORG_KRAJ", r.kraj),     VariableOf("IMPORG_KSEL", r.ksel),     VariableOf("IMPORG_DOK", r.dok),
        VariableOf("IMPORG_KS", r.ks),         VariableOf("IMPORG_IPS", r.ips),       VariableOf("IMPORG_KK", r.kk),
        VariableOf("IMPORG_KFK", r.kfk),       VariableOf("IMPORG_BUDGET", r.budget), VariableOf("IMPORG_KEKV", r.kekv),
        VariableOf("IMPORG_SUMA", r.suma),     VariableOf("IMPORG_MFO", r.mfo),       VariableOf("IMPORG_NLS", r.nls),
        VariableOf("IMPORG_POLUT", r.polut),   VariableOf("IMPORG_ADRES", r.adres),   VariableOf("IMPORG_TEL", r.tel),
        VariableOf("IMPORG_PRIM", r.prim),     VariableOf("IMPORG_GL", r.gl),         VariableOf("IMPORG_SS", r.ss),
        VariableOf("IMPORG_PIDPYS", r.pidpys), VariableOf("IMPORG_NPOSAD", r.nposad), VariableOf("IMPORG_NAME", r.name),
        VariableOf("IMPORG_POSADA", r.posada),
    };
}

// XStrCopy takes its limit in characters, so one byte is set aside for the terminator and the rest
// is divided by the bytes per character. `bytes` must be at least 1, since the subtraction is
// unsigned and would wrap at 0.
void PutText(char* to, size_t bytes, const char* from) { rt::XStrCopy(to, from, (bytes - 1) / kBytesPerChar); }

std::vector<FdHead*> ExportFormEntries() { return Entries(std::begin(g_formFields), std::end(g_formFields)); }

void FillFromOrganisation(const OrgRecord& org, uint16_t date) {
    constexpr int32_t kTreasurySplit = 100;
    // A copy, because KshGetDKUNum takes a pointer and `org` is const.
    int32_t treasury = org.dku;
    const int32_t code = KshGetDKUNum(&treasury);
    // The treasury number carries two codes, split at the hundreds: 2305 gives udk 23 here and vdk
    // 5 on the next line.
    g_file.udk = static_cast<int8_t>(code / kTreasurySplit);
    g_file.vdk = static_cast<int8_t>(code % kTreasurySplit);
    PutText(g_file.kvk, org.kvk);
    g_file.kobl = org.rgn;
    g_file.kraj = 0;
    g_file.ksel = 0;
    g_file.kpol = org.kpol;
    g_file.srk = org.srk;
    PutText(g_file.krk, org.krk);
    PutText(g_file.npo, org.shNm);
    PutText(g_file.kokpo, org.edrpou);
    PutText(g_file.npop, org.nm);
    g_file.dok = date;
    // Members not assigned in this function, such as dku, rm and kk, keep their earlier values, so
    // a caller that needs them sets them itself.
    g_file.ks[0] = '\0';
    g_file.ips = 1;
}

}  // namespace velta::network
