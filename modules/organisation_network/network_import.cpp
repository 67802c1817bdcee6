#include "network_import.h"

#include <cstdio>
#include <cstdlib>

#include "bilingual.h"
#include "dictionaries.h"
#include "import_hooks.h"
#include "lookups.h"
#include "named_query.h"
#include "network_tables.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "universal_import_layouts.h"
#include "velta/dictionaries.h"
#include "velta/fields.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "write_failure.h"

namespace velta::network {

namespace {

using obligations::Bilingual;
using obligations::NamedQuery;

constexpr size_t kNameChars = 255;
constexpr size_t kKvkChars = 10;

constexpr Bilingual kDeleteNetwork = {"Будет удалена сеть организаций. Продолжить?",
                                      "Буде видалена мережа організацій. Продовжити?"};
constexpr Bilingual kNoKpol = {"Отсутствует KPOL в строке", "Відсутній KPOL у рядку"};
constexpr Bilingual kNoEdrpou = {"Отсутствует EDRPOU в строке", "Відсутній EDRPOU у рядку"};
constexpr Bilingual kNoKrk = {"Отсутствует KRK в строке", "Відсутній KRK у рядку"};
constexpr Bilingual kNoKvk = {"Отсутствует KVK в строке", "Відсутній KVK у рядку"};

// Module-static, made on first use: the linked dictionary points at these fields from start-up.
obligations::ImportLayout& Layout() {
    static obligations::ImportLayout layout(obligations::NetworkLayoutFields());
    return layout;
}

MeroFD& Field(const char* name) { return *Layout().Field(name); }
template <class T>
T& Value(const char* name) {
    return *static_cast<T*>(Field(name).storage);
}
char* Text(const char* name) { return static_cast<char*>(Field(name).storage); }
size_t TextSize(const char* name) { return TextBytes(Field(name).length); }

// A code read as a number is 0: blank, zeros or no digits.
bool Missing(char* code) { return std::strtoul(rt::XStrTrim(code), nullptr, 10) == 0; }

// One protocol line for every missing key; true when all four are there.
bool KeysPresent() {
    bool present = true;
    auto check = [&](bool missing, const Bilingual& text) {
        if (!missing) return;
        obligations::WriteImportProtocol(text);
        present = false;
    };
    check(Value<int32_t>("IMPFIRM_KPOL") == 0, kNoKpol);
    check(Missing(Text("IMPFIRM_EDRPOU")), kNoEdrpou);
    check(Missing(Text("IMPFIRM_KRK")), kNoKrk);
    check(Missing(Text("IMPFIRM_KVK")), kNoKvk);
    return present;
}

void ReadKvkName() {
    char name[TextBytes(kNameChars)] = "";
    MeroFD result = DataField("KshOrgKVKNm", name, kTypeText, kNameChars);
    NamedQuery query(sql::kKvkName, {&Field("IMPFIRM_KVK")}, {&result});
    if (!query.Run() || !query.Next()) name[0] = '\0';
    rt::XStrCopy(g_kshOrg.kvkNm, name, sizeof g_kshOrg.kvkNm);
}

int32_t FindOrg() {
    int32_t netCode = Value<int32_t>("IMPFIRM_KPOL");
    char kvk[TextBytes(kKvkChars)];
    rt::XStrCopy(kvk, Text("IMPFIRM_KVK"), sizeof kvk);
    int32_t found = 0;
    MeroFD params[] = {DataField("IMPFIRMKPOL", &netCode, kTypeInt32),
                       DataField("IMPFIRMKVK", kvk, kTypeText, kKvkChars)};
    MeroFD result = DataField("fRcd", &found, kTypeInt32);
    NamedQuery query(sql::kImportedOrg, {&params[0], &params[1]}, {&result});
    return query.Run() && query.Next() ? found : 0;
}

// Steps 6 to 13 for a record whose keys are there; false when the organisation was not written.
bool WriteOrg() {
    ReadKvkName();
    std::snprintf(Text("IMPFIRM_DKU"), TextSize("IMPFIRM_DKU"), "%02u%02u", unsigned{Value<uint8_t>("IMPFIRM_UDK")},
                  unsigned{Value<uint8_t>("IMPFIRM_VDK")});
    const int32_t site = KshGetSiteByEdrpou(Text("IMPFIRM_EDRPOU"));
    g_kshOrg.cdSte = site != 0 ? site : rt::XSite();
    g_kshOrg.grpRcd = 0;
    g_kshOrg.ptnRcd = KshGetPtnByEdrpou(Text("IMPFIRM_EDRPOU"));
    char* krk = Text("IMPFIRM_KRK");
    std::snprintf(krk, TextSize("IMPFIRM_KRK"), "%lu", std::strtoul(krk, nullptr, 10));

    // A record without a start date keeps an organisation's own; only a new one starts on the server
    // date (unless the server gave none).
    const bool dated = Value<uint16_t>("IMPFIRM_DtBeg") != 0;
    uint16_t startDate = dated ? Value<uint16_t>("IMPFIRM_DtBeg") : maltorn::s_GetSrvDateTime_(0);
    MeroFD startField = DataField("prmDtBeg", &startDate, kTypeDate);

    if (int32_t found = FindOrg(); found != 0) {
        MeroFD foundField = DataField("fRcd", &found, kTypeInt32);
        return obligations::RunOnRecord(dated ? sql::kUpdateOrgDated : sql::kUpdateOrgUndated, g_kshOrgTable,
                                        {&startField, &foundField}, {}, Layout().Fields());
    }
    // The insert draws a number only into an empty buffer: the previous record's would be reused.
    g_kshOrg.rcd = 0;
    maltorn::s_InsertRecordPrm_(&g_kshOrgTable, __FILE_NAME__, __LINE__);
    return obligations::RunOnRecord(startDate != 0 ? sql::kInsertOrgDated : sql::kInsertOrgUndated, g_kshOrgTable,
                                    {&startField}, {}, Layout().Fields());
}

}  // namespace

std::vector<FdHead*> ImportLayoutEntries() { return Layout().Entries(); }

int32_t ImportFpo(void* script, int32_t* count, uint8_t mode) {
    // Organisations something refers to stay under their numbers and are updated from the file.
    const auto replace = [] {
        if (!obligations::AskImportReplace(kDeleteNetwork)) return false;
        if (NamedQuery(sql::kDeleteUnreferencedOrgs, {}, {}).Run()) return true;
        obligations::TellNotSaved();
        return false;
    };
    // Where the exchange reads the record into these linked fields, the fill finds them themselves
    // and leaves them, so they are not cleared first: that would lose the record.
    const rt::DictionaryFill fill(ImportLayoutDictionary(), rt::DictionaryFill::Unfilled::kKept);
    // The lookup by net code and KVK guards the insert: both run in the record's savepoint.
    return obligations::RunImportHook(g_kshOrgTable, script, count, mode, replace, [&fill](std::string&) {
        fill();
        if (!KeysPresent()) return obligations::RecordResult::kNothing;
        return WriteOrg() ? obligations::RecordResult::kImported : obligations::RecordResult::kStop;
    });
}

}  // namespace velta::network
