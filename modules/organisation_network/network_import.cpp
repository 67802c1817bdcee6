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
#include "velta/dictionaries.h"
#include "velta/fields.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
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

// The layout's values.
struct ImportedOrg {
    int8_t budget;
    int32_t site;
    char dku[TextBytes(10)];
    uint16_t dtBeg;
    char edrpou[TextBytes(15)];
    int32_t kpol;
    char krk[TextBytes(6)];
    char kvk[TextBytes(kKvkChars)];
    char nm[TextBytes(kNameChars)];
    int32_t rgn;
    int8_t srk;
    char shNm[TextBytes(kNameChars)];
    int8_t udk;
    int8_t vdk;
};

constexpr const char* kTreasuryCaption = " IMPORG_UDK + IMPORG_VDK = IMPFIRM_DKU";

// Module-static, made on first use: the linked dictionary points at these fields from start-up.
struct ImportLayout {
    ImportedOrg in{};
    MeroFD fields[14] = {
        DataField("IMPFIRM_BUDGET", &in.budget, obligations::kInt8, 0, 0, "Бюджет(1-государственый|2-месный)"),
        DataField("IMPFIRM_CdSte", &in.site, kTypeInt32, 0, 0, "ИД структурной единицы"),
        DataField("IMPFIRM_DKU", in.dku, kTypeText, 10, 0, "Код ДКУ "),
        DataField("IMPFIRM_DtBeg", &in.dtBeg, kTypeDate, 0, 0, "Дата начала                "),
        DataField("IMPFIRM_EDRPOU", in.edrpou, kTypeText, 15, 0, "ЕДРПОУ"),
        DataField("IMPFIRM_KPOL", &in.kpol, kTypeInt32, 0, 0, "Код получателя"),
        DataField("IMPFIRM_KRK", in.krk, kTypeText, 6, 0, "Код распорядителя средств "),
        DataField("IMPFIRM_KVK", in.kvk, kTypeText, kKvkChars, 0, "КВК"),
        DataField("IMPFIRM_Nm", in.nm, kTypeText, kNameChars, 0, "Наименование (полное) "),
        DataField("IMPFIRM_Rgn", &in.rgn, kTypeInt32, 0, 0, "Код области "),
        DataField("IMPFIRM_SRK", &in.srk, obligations::kInt8, 0, 0, "Степень распорядителя средств "),
        DataField("IMPFIRM_ShNm", in.shNm, kTypeText, kNameChars, 0, "Наименование (краткое)"),
        DataField("IMPFIRM_UDK", &in.udk, obligations::kInt8, 0, 0, kTreasuryCaption),
        DataField("IMPFIRM_VDK", &in.vdk, obligations::kInt8, 0, 0, kTreasuryCaption),
    };
};

constexpr size_t kKvkField = 7;  // IMPFIRM_KVK

ImportLayout& Layout() {
    static ImportLayout layout;
    return layout;
}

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
    check(Layout().in.kpol == 0, kNoKpol);
    check(Missing(Layout().in.edrpou), kNoEdrpou);
    check(Missing(Layout().in.krk), kNoKrk);
    check(Missing(Layout().in.kvk), kNoKvk);
    return present;
}

void ReadKvkName() {
    char name[TextBytes(kNameChars)] = "";
    MeroFD result = DataField("KshOrgKVKNm", name, kTypeText, kNameChars);
    NamedQuery query(sql::kKvkName, {&Layout().fields[kKvkField]}, {&result});
    if (!query.Run() || !query.Next()) name[0] = '\0';
    rt::XStrCopy(g_kshOrg.kvkNm, name, sizeof g_kshOrg.kvkNm);
}

int32_t FindOrg() {
    int32_t netCode = Layout().in.kpol;
    char kvk[TextBytes(kKvkChars)];
    rt::XStrCopy(kvk, Layout().in.kvk, sizeof kvk);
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
    std::snprintf(Layout().in.dku, sizeof Layout().in.dku, "%02u%02u",
                  static_cast<unsigned>(static_cast<uint8_t>(Layout().in.udk)),
                  static_cast<unsigned>(static_cast<uint8_t>(Layout().in.vdk)));
    const int32_t site = KshGetSiteByEdrpou(Layout().in.edrpou);
    g_kshOrg.cdSte = site != 0 ? site : static_cast<int32_t>(CurrentInfo().site);
    g_kshOrg.grpRcd = 0;
    g_kshOrg.ptnRcd = KshGetPtnByEdrpou(Layout().in.edrpou);
    std::snprintf(Layout().in.krk, sizeof Layout().in.krk, "%lu", std::strtoul(Layout().in.krk, nullptr, 10));

    // A record without a start date keeps an organisation's own; only a new one starts on the server
    // date (unless the server gave none).
    const bool dated = Layout().in.dtBeg != 0;
    uint16_t startDate = dated ? Layout().in.dtBeg : maltorn::s_GetSrvDateTime_(0);
    MeroFD startField = DataField("prmDtBeg", &startDate, kTypeDate);

    if (int32_t found = FindOrg(); found != 0) {
        MeroFD foundField = DataField("fRcd", &found, kTypeInt32);
        return obligations::RunOnRecord(dated ? sql::kUpdateOrgDated : sql::kUpdateOrgUndated, g_kshOrgTable,
                                        {&startField, &foundField}, {}, Layout().fields);
    }
    // The insert draws a number only into an empty buffer: the previous record's would be reused.
    g_kshOrg.rcd = 0;
    maltorn::s_InsertRecordPrm_(&g_kshOrgTable, __FILE_NAME__, __LINE__);
    return obligations::RunOnRecord(startDate != 0 ? sql::kInsertOrgDated : sql::kInsertOrgUndated, g_kshOrgTable,
                                    {&startField}, {}, Layout().fields);
}

}  // namespace

std::vector<FdHead*> ImportLayoutEntries() {
    std::vector<FdHead*> entries;
    for (MeroFD& field : Layout().fields) entries.push_back(&field);
    return entries;
}

int32_t ImportFpo(void* script, int32_t* count, uint8_t mode) {
    // Organisations something refers to stay under their numbers and are updated from the file.
    const auto replace = [] {
        if (!obligations::AskImportReplace(kDeleteNetwork)) return false;
        if (NamedQuery(sql::kDeleteUnreferencedOrgs, {}, {}).Run()) return true;
        obligations::TellNotSaved();
        return false;
    };
    // The lookup by net code and KVK guards the insert: both run in the record's savepoint.
    return obligations::RunImportHook(g_kshOrgTable, script, count, mode, replace, [](std::string&) {
        // Where the exchange read the record into these linked fields, the fill finds them themselves
        // and leaves them, so they are not cleared first: that would lose the record.
        rt::s_FillPicFieldsFromMem(ImportLayoutDictionary());
        if (!KeysPresent()) return obligations::RecordResult::kNothing;
        return WriteOrg() ? obligations::RecordResult::kImported : obligations::RecordResult::kStop;
    });
}

}  // namespace velta::network
