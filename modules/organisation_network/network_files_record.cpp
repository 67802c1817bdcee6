#include "network_files_record.h"

#include <cstring>
#include <iterator>

#include "lookups.h"
#include "table_definition.h"
#include "velta/text.h"

namespace velta::network {

NetworkFileRecord g_file;
ExportChoice g_export;

namespace {

using obligations::kByte;
using obligations::kDate;
using obligations::kInt32;
using obligations::kInt8;
using obligations::StoredField;
using obligations::TextField;

constexpr uint8_t kSumDecimals = 2;

NetworkFileRecord& r = g_file;
MeroFD g_fields[] = {
    StoredField("IMPORG_KPOL", "Код в сети", &r.kpol, kInt32),
    TextField("IMPORG_KOKPO", "ЕГРПОУ", r.kokpo),
    TextField("IMPORG_NPO", "Краткое наименование", r.npo),
    TextField("IMPORG_NPOP", "Полное наименование", r.npop),
    StoredField("IMPORG_SRK", "Степень распорядителя", &r.srk, kInt8),
    TextField("IMPORG_KRK", "Код распорядителя", r.krk),
    StoredField("IMPORG_KOBL", "Область", &r.kobl, kInt32),
    TextField("IMPORG_DKU", "Код ДКУ", r.dku),
    StoredField("IMPORG_UDK", "Код ДКУ, первые две цифры", &r.udk, kInt8),
    StoredField("IMPORG_VDK", "Код ДКУ, последние две цифры", &r.vdk, kInt8),
    TextField("IMPORG_KVK", "КВК", r.kvk),
    StoredField("IMPORG_RM", "Степень распорядителя узла", &r.rm, kInt8),
    StoredField("IMPORG_KRAJ", "Район", &r.kraj, kInt32),
    StoredField("IMPORG_KSEL", "Населённый пункт", &r.ksel, kInt32),
    StoredField("IMPORG_DOK", "Дата данных", &r.dok, kDate),
    TextField("IMPORG_KS", "КС", r.ks),
    StoredField("IMPORG_IPS", "ИПС", &r.ips, kInt8),
    StoredField("IMPORG_KK", "Вид записи", &r.kk, kInt8),
    StoredField("IMPORG_KFK", "Исполнитель или КПКВ", &r.kfk, kInt32),
    TextField("IMPORG_BUDGET", "Код бюджета", r.budget),
    StoredField("IMPORG_KEKV", "КЭКР", &r.kekv, kInt32),
    DataField("IMPORG_SUMA", &r.suma, kTypeSum, 0, kSumDecimals, "Сумма"),
    StoredField("IMPORG_MFO", "МФО", &r.mfo, kInt32),
    TextField("IMPORG_NLS", "Счёт", r.nls),
    TextField("IMPORG_POLUT", "Наименование", r.polut),
    TextField("IMPORG_ADRES", "Адрес", r.adres),
    TextField("IMPORG_TEL", "Телефон", r.tel),
    TextField("IMPORG_PRIM", "Примечание", r.prim),
    StoredField("IMPORG_GL", "ГЛ", &r.gl, kInt8),
    StoredField("IMPORG_SS", "СС", &r.ss, kInt8),
    TextField("IMPORG_PIDPYS", "Подпись", r.pidpys),
    TextField("IMPORG_NPOSAD", "Должность", r.nposad),
    TextField("IMPORG_NAME", "Фамилия, имя, отчество", r.name),
    StoredField("IMPORG_POSADA", "Должность указана", &r.posada, kInt8),
};

ExportChoice& e = g_export;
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

std::vector<FdHead*> Entries(MeroFD* first, MeroFD* last) {
    std::vector<FdHead*> entries;
    for (MeroFD* field = first; field != last; ++field) entries.push_back(field);
    return entries;
}

MeroFD* Named(std::span<MeroFD> fields, const char* name) {
    for (MeroFD& field : fields)
        if (std::strcmp(field.name, name) == 0) return &field;
    return nullptr;
}

}  // namespace

MeroFD* NetworkFileField(const char* name) { return Named(g_fields, name); }

MeroFD* ExportFormField(const char* name) { return Named(g_formFields, name); }

std::span<MeroFD> NetworkFileFields() { return g_fields; }

void PutText(char* to, size_t bytes, const char* from) { rt::XStrCopy(to, from, (bytes - 1) / kBytesPerChar); }

std::vector<FdHead*> NetworkFileEntries() { return Entries(std::begin(g_fields), std::end(g_fields)); }

std::vector<FdHead*> ExportFormEntries() { return Entries(std::begin(g_formFields), std::end(g_formFields)); }

void FillFromOrganisation(const OrgRecord& org, uint16_t date) {
    constexpr int32_t kTreasurySplit = 100;
    int32_t treasury = org.dku;
    const int32_t code = KshGetDKUNum(&treasury);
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
    g_file.ks[0] = '\0';
    g_file.ips = 1;
}

}  // namespace velta::network
