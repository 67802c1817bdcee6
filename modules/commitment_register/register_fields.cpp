/*
 * Holds the register's working values and the named fields through which they are reached from
 * outside. The field tables store the addresses of members of g_register and g_sums, so a value
 * set directly is seen through its field and the other way round. The functions return new lists
 * of pointers to these static fields; the caller owns the list, not the fields.
 */
#include "register_fields.h"

#include <string_view>

#include "control_settings.h"
#include "table_definition.h"

namespace velta::ardelin {

// The tables below point into these objects, so they must stay at fixed addresses; their members
// are set in place and not through replaced objects.
RegisterValues g_register;
RegisterSums g_sums;
obligations::DocumentSettings g_settings;
obligations::ObligationCargo g_cargo;

namespace {

namespace ob = obligations;
using ob::StoredField;
using ob::TextField;

// A field's type must match its member's width: the posting mode is one byte and the journal
// document code two, and a wider type would overwrite the neighbouring members.
MeroFD g_registerFields[] = {
    TextField("sRubD_Year", "Год реестра", g_register.year),
    StoredField("sFinPrmARcd1", "Фильтр 1", &g_register.filterFirst, ob::kInt32),
    StoredField("sFinPrmARcd2", "Фильтр 2", &g_register.filterSecond, ob::kInt32),
    StoredField("SQL_MultyFirm", "Режим многофилиальности", &g_register.multiSite, ob::kInt32),
    StoredField("SQL_CdSte", "Код филиала", &g_register.site, ob::kInt32),
    StoredField("SQL_CdUsr", "Код пользователя", &g_register.user, ob::kInt32),
    StoredField("SQL_CdFirm", "Код фирмы", &g_register.firm, ob::kInt32),
    StoredField("tmCrd_PrwMode", "Режим автоматических проводок", &g_register.postingMode, ob::kByte),
    StoredField("SQL_JrnRcd", "Журнал", &g_register.journal, ob::kInt32),
    StoredField("SQL_CdDoc", "Код документа", &g_register.journalDocCode, ob::kInt16),
    TextField("sRubD_JrnNm", "Журнал платежных поручений", g_register.journalName),
};

// The order matters: SumFields returns the fields as they stand here, and the window opening goes
// over them in that order.
MeroFD g_sumFields[] = {
    StoredField("sFinRstSm", "Сумма", &g_sums.sum, ob::kSum),
    StoredField("sFinRstSmIn", "Сумма входящая", &g_sums.in, ob::kSum),
    StoredField("sFinRstSmOut", "Сумма исходящая", &g_sums.out, ob::kSum),
    StoredField("sFinRstSmSh", "Сумма отгрузки", &g_sums.shipped, ob::kSum),
    StoredField("sFinRstSmPrUr", "Сумма юр обязательств", &g_sums.commitments, ob::kSum),
    StoredField("sFinRstSmPrFn", "Сумма фин обязательств", &g_sums.obligations, ob::kSum),
    StoredField("sFinRstSmPaid", "Сумма оплаты", &g_sums.paid, ob::kSum),
    StoredField("sFinRstSmAnl", "Сумма аналитики", &g_sums.analytics, ob::kSum),
    StoredField("sFinRstSmPAnl", "Оплата аналитики", &g_sums.paidAnalytics, ob::kSum),
    StoredField("sFinRstSmPRest", "Остаток оплаты", &g_sums.rest, ob::kSum),
    StoredField("sFinRstSmARest", "Остаток аналитики", &g_sums.analyticsRest, ob::kSum),
};
// Kept out of g_sumFields because callers pass what SumFields returns to f_GetValSm_ as sums, and
// this one is text.
MeroFD g_obligationLinesField = TextField("sFinRstShRz", "Разноска по КЕКВ", g_sums.obligationLines);

}  // namespace

std::vector<MeroFD*> SumFields() {
    std::vector<MeroFD*> fields;
    for (MeroFD& field : g_sumFields) fields.push_back(&field);
    return fields;
}

// The name must match exactly, case included. The text field sFinRstShRz is not searched, so
// asking for it gives null, as an unknown name does.
MeroFD* SumField(const char* name) {
    for (MeroFD& field : g_sumFields)
        if (std::string_view(field.name) == name) return &field;
    return nullptr;
}

std::vector<FdHead*> RegisterFieldEntries() {
    std::vector<FdHead*> entries;
    for (MeroFD& field : g_registerFields) entries.push_back(&field);
    return entries;
}

// The eleven sums come first and the text field last, twelve entries in all.
std::vector<FdHead*> SumFieldEntries() {
    std::vector<FdHead*> entries;
    for (MeroFD& field : g_sumFields) entries.push_back(&field);
    entries.push_back(&g_obligationLinesField);
    return entries;
}

std::vector<FdHead*> SettingEntries() {
    std::vector<FdHead*> entries;
    // Fields() gives a list that ends with null, so the loop needs no count. The control journal's
    // name is added last, as it is not one of the document settings.
    for (MeroFD* const* setting = g_settings.Fields(); *setting != nullptr; ++setting) entries.push_back(*setting);
    entries.push_back(ControlJournalNameField());
    return entries;
}

}  // namespace velta::ardelin
