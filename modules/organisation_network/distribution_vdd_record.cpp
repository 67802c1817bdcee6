#include "distribution_vdd_record.h"

#include <cstring>

#include "network_files_record.h"
#include "table_definition.h"

namespace velta::network {

VddRecord g_vdd;

namespace {

using obligations::kDate;
using obligations::kInt16;
using obligations::kInt32;
using obligations::kInt64;
using obligations::kInt8;
using obligations::StoredField;
using obligations::TextField;

constexpr uint8_t kFileSumDecimals = 2;

VddRecord& r = g_vdd;
MeroFD g_fields[] = {
    StoredField("IMPORG_NRGL", "Номер распределения", &r.nrgl, kInt32),
    StoredField("IMPORG_DAGL", "Дата распределения", &r.dagl, kDate),
    TextField("IMPORG_NLSA", "Счёт распорядителя", r.nlsa),
    StoredField("IMPORG_KVKD", "КВК, дополнение", &r.kvkd, kInt16),
    StoredField("IMPORG_DK", "Вид расходов", &r.dk, kInt16),
    StoredField("IMPORG_KTER", "Территория", &r.kter, kInt32),
    TextField("IMPORG_NOB", "Областное казначейство", r.nob),
    TextField("IMPORG_NRA", "Районное казначейство", r.nra),
    TextField("IMPORG_NAZB", "Банк получателя", r.nazb),
    TextField("IMPORG_NLSK", "Счёт получателя", r.nlsk),
    StoredField("IMPORG_KEKVD", "КЭКР, дополнение", &r.kekvd, kInt32),
    StoredField("IMPORG_KFKD", "КФК, дополнение", &r.kfkd, kInt32),
    StoredField("IMPORG_KPK", "КПКВ", &r.kpk, kInt32),
    DataField("IMPORG_S0", &r.s0, kTypeSum, 0, kFileSumDecimals, "Сумма"),
    DataField("IMPORG_S1", &r.s1, kTypeSum, 0, kFileSumDecimals, "Сумма перечисления"),
    DataField("IMPORG_S2", &r.s2, kTypeSum, 0, kFileSumDecimals, "Сумма оплаты счетов"),
    TextField("IMPORG_NAZ", "Назначение", r.naz),
    TextField("IMPORG_FN", "Руководитель", r.fn),
    TextField("IMPORG_PON", "Должность руководителя", r.pon),
    TextField("IMPORG_FB", "Главный бухгалтер", r.fb),
    TextField("IMPORG_POB", "Должность главного бухгалтера", r.pob),
    StoredField("IMPORG_RIV", "Уровень распорядителя", &r.riv, kInt8),
    StoredField("IMPORG_SK", "Код фонда", &r.sk, kInt8),
    StoredField("IMPORG_KOD", "Код доходов", &r.kod, kInt64),
};

}  // namespace

std::vector<FdHead*> VddFieldEntries() {
    std::vector<FdHead*> entries;
    for (MeroFD& field : g_fields) entries.push_back(&field);
    return entries;
}

MeroFD* VddField(const char* name) {
    for (MeroFD& field : g_fields)
        if (std::strcmp(field.name, name) == 0) return &field;
    return NetworkFileField(name);
}

}  // namespace velta::network
