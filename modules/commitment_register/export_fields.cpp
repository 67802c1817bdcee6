/*
 * Holds one set of export values in static storage and describes them to the report language as
 * named fields. The field table ties an "EXP_" name and a caption to a member of g_export, and
 * ExportFieldEntries hands out pointers to that table for the "_RUB_EXP" dictionary. Values are
 * therefore shared: whatever is written through a field replaces the previous value in place.
 */
#include "export_fields.h"

#include "table_definition.h"
#include "velta/abi/utf8.h"

namespace velta::ardelin {

namespace {

namespace ob = obligations;
using ob::StoredField;
using ob::TextField;

constexpr uint8_t kExportDecimals = 2;

// The fields point straight at these members, so a member's type and its field's kind must be
// changed together: uint16_t goes with kDate, uint8_t with kByte, int64_t with Amount.
struct ExportValues {
    int64_t bankMfo;
    char bankName[TextBytes(40)];
    char bankAccount[TextBytes(15)];
    uint16_t date;
    char documentCode[TextBytes(16)];
    uint16_t documentDate;
    uint16_t validUntil;
    char organisationCode[TextBytes(14)];
    char managerCode[TextBytes(16)];
    char firmName[TextBytes(50)];
    char counterpartyName[TextBytes(40)];
    int16_t kekvCode;
    uint8_t functionalCode;
    int32_t programmeCode;
    uint8_t networkCode;
    uint8_t departmentCode;
    int32_t runningNumber;
    uint8_t documentType;
    char other[TextBytes(20)];
    char account[TextBytes(12)];
    int64_t prepayment;
    char subject[TextBytes(50)];
    uint16_t registerDate;
    int32_t registerNumber;
    uint8_t fundCode;
    int64_t sum;
} g_export;

// Builds a kTypeSum field over a 64-bit cell. The decimals are passed in because the bank's MFO
// uses the same type as a whole number with 0 decimals, while the money sums use 2.
MeroFD Amount(const char* name, const char* caption, int64_t* storage, uint8_t decimals) {
    return DataField(name, storage, kTypeSum, 0, decimals, caption);
}

// The entries stand in alphabetical order of their names. A text field takes its array itself, the
// other kinds take an address, so the storage has to stay where it is while the dictionary is in
// use.
MeroFD g_exportFields[] = {
    Amount("EXP_BNMFO", "МФО банка", &g_export.bankMfo, 0),
    TextField("EXP_BNNM", "Наименование банка", g_export.bankName),
    TextField("EXP_BNSCH", "Счет в банке", g_export.bankAccount),
    StoredField("EXP_DATE", "Дата внесения в реестр", &g_export.date, ob::kDate),
    TextField("EXP_DCCD", "Номер документа", g_export.documentCode),
    StoredField("EXP_DCDATE", "Дата документа", &g_export.documentDate, ob::kDate),
    StoredField("EXP_DGTR", "Срок действия договора", &g_export.validUntil, ob::kDate),
    TextField("EXP_EDRPOUK", "ЕГРПОУ организации", g_export.organisationCode),
    TextField("EXP_EDRPOUR", "ЕГРПОУ распорядителя", g_export.managerCode),
    TextField("EXP_FIRMNM", "Наименование фирмы", g_export.firmName),
    TextField("EXP_KAGNM", "Наименование контрагента", g_export.counterpartyName),
    StoredField("EXP_KEKVCD", "КЕКВ", &g_export.kekvCode, ob::kInt16),
    StoredField("EXP_KFK", "КФК", &g_export.functionalCode, ob::kByte),
    StoredField("EXP_KPK", "КПК", &g_export.programmeCode, ob::kInt32),
    StoredField("EXP_KPOL", "Код в сети", &g_export.networkCode, ob::kByte),
    StoredField("EXP_KVK", "КВК", &g_export.departmentCode, ob::kByte),
    StoredField("EXP_NPP", "Номер по порядку", &g_export.runningNumber, ob::kInt32),
    StoredField("EXP_OP", "Тип документа", &g_export.documentType, ob::kByte),
    TextField("EXP_OTHER", "Другие существенные условия", g_export.other),
    TextField("EXP_OUNM", "Регистрационный счет", g_export.account),
    Amount("EXP_PPSM", "Предоплата", &g_export.prepayment, kExportDecimals),
    TextField("EXP_PREDM", "Предмет обязательства", g_export.subject),
    StoredField("EXP_RPDATE", "Дата внесения в реестр юр обязательств", &g_export.registerDate, ob::kDate),
    StoredField("EXP_RPNPP", "Номер в реестре юр обязательств", &g_export.registerNumber, ob::kInt32),
    StoredField("EXP_SK", "Код фонда", &g_export.fundCode, ob::kByte),
    Amount("EXP_SM", "Сумма юр обязательства", &g_export.sum, kExportDecimals),
};

}  // namespace

// Returns pointers into the static table, not copies, so they stay valid after the vector is gone.
// The vector has no null entry at its end.
std::vector<FdHead*> ExportFieldEntries() {
    std::vector<FdHead*> entries;
    for (MeroFD& field : g_exportFields) entries.push_back(&field);
    return entries;
}

}  // namespace velta::ardelin
