/*
 * Describes the records of the module's import files as field tables and hands the layouts built
 * from them to two kinds of caller. Three tables are spelled out here as rows of name, label, type
 * and two numbers, the first being the width of a text field. The entry functions give out a
 * layout's FdHead pointers, while the field functions give an importer the layout itself to look
 * up by name. Both go to one static object per layout, so the entries and the importer meet in the
 * same storage. The other four layouts take their rows from the obligations namespace and offer
 * entries only.
 */
#include "import_layouts.h"

#include "universal_import_layouts.h"

namespace velta::budget {

namespace {

using obligations::ImportLayout;
using obligations::kLayoutByte;
using obligations::LayoutField;

// _BDJIMP
constexpr LayoutField kPlannedSums[] = {
    {"E_BDJ_CD1", "Код аналитики дебета на уровне 1", kTypeText, 50, 0},
    {"E_BDJ_CD10", "Код аналитики дебета на уровне 10", kTypeText, 50, 0},
    {"E_BDJ_CD2", "Код аналитики дебета на уровне 2", kTypeText, 50, 0},
    {"E_BDJ_CD3", "Код аналитики дебета на уровне 3", kTypeText, 50, 0},
    {"E_BDJ_CD4", "Код аналитики дебета на уровне 4", kTypeText, 50, 0},
    {"E_BDJ_CD5", "Код аналитики дебета на уровне 5", kTypeText, 50, 0},
    {"E_BDJ_CD6", "Код аналитики дебета на уровне 6", kTypeText, 50, 0},
    {"E_BDJ_CD7", "Код аналитики дебета на уровне 7", kTypeText, 50, 0},
    {"E_BDJ_CD8", "Код аналитики дебета на уровне 8", kTypeText, 50, 0},
    {"E_BDJ_CD9", "Код аналитики дебета на уровне 9", kTypeText, 50, 0},
    {"E_BDJ_DAT", "Дата бюджета", kTypeDate, 0, 0},
    {"E_BDJ_DATEB1", "идент. начала периода 1", kTypeDate, 0, 0},
    {"E_BDJ_DATEB10", "идент. начала периода 10", kTypeDate, 0, 0},
    {"E_BDJ_DATEB11", "идент. начала периода 11", kTypeDate, 0, 0},
    {"E_BDJ_DATEB12", "идент. начала периода 12", kTypeDate, 0, 0},
    {"E_BDJ_DATEB2", "идент. начала периода 2", kTypeDate, 0, 0},
    {"E_BDJ_DATEB3", "идент. начала периода 3", kTypeDate, 0, 0},
    {"E_BDJ_DATEB4", "идент. начала периода 4", kTypeDate, 0, 0},
    {"E_BDJ_DATEB5", "идент. начала периода 5", kTypeDate, 0, 0},
    {"E_BDJ_DATEB6", "идент. начала периода 6", kTypeDate, 0, 0},
    {"E_BDJ_DATEB7", "идент. начала периода 7", kTypeDate, 0, 0},
    {"E_BDJ_DATEB8", "идент. начала периода 8", kTypeDate, 0, 0},
    {"E_BDJ_DATEB9", "идент. начала периода 9", kTypeDate, 0, 0},
    {"E_BDJ_GRCD", "Код группы шаблонов бюджета", kTypeText, 50, 0},
    {"E_BDJ_JRCD", "Код журнала", kTypeText, 20, 0},
    {"E_BDJ_NUM", "Номер бюджета", kTypeText, 50, 0},
    {"E_BDJ_SM1", "Сумма 1", kTypeSum, 0, 6},
    {"E_BDJ_SM10", "Сумма 10", kTypeSum, 0, 6},
    {"E_BDJ_SM11", "Сумма 11", kTypeSum, 0, 6},
    {"E_BDJ_SM12", "Сумма 12", kTypeSum, 0, 6},
    {"E_BDJ_SM2", "Сумма 2", kTypeSum, 0, 6},
    {"E_BDJ_SM3", "Сумма 3", kTypeSum, 0, 6},
    {"E_BDJ_SM4", "Сумма 4", kTypeSum, 0, 6},
    {"E_BDJ_SM5", "Сумма 5", kTypeSum, 0, 6},
    {"E_BDJ_SM6", "Сумма 6", kTypeSum, 0, 6},
    {"E_BDJ_SM7", "Сумма 7", kTypeSum, 0, 6},
    {"E_BDJ_SM8", "Сумма 8", kTypeSum, 0, 6},
    {"E_BDJ_SM9", "Сумма 9", kTypeSum, 0, 6},
    {"E_BDJ_TMCD", "Код шаблона бюджета", kTypeText, 50, 0},
};

// _RUBFD07
constexpr LayoutField kLegalObligations[] = {
    {"IREC_DCCD", "Код документа", kTypeText, 16, 0},
    {"IREC_DCDATE", "Дата документа", kTypeDate, 0, 0},
    {"IREC_DCRCD", "ИД документа-основания юр обязательства", kTypeInt32, 0, 0},
    {"IREC_DCTPCD", "Код типа документа(0-Договор (ручной), 1-Акт приёмки работ, 2-Смета, 3-Счет-накл", kLayoutByte, 0,
     0},
    {"IREC_DTBEG", "Срок действия с", kTypeDate, 0, 0},
    {"IREC_DTEND", "Срок действия по", kTypeDate, 0, 0},
    {"IREC_IDOU", "Счет(ID)", kTypeInt32, 0, 0},
    {"IREC_KAGCD", "Код контрагента", kTypeText, 30, 0},
    {"IREC_KAGEG", "ЕГРПОУ контрагента", kTypeText, 15, 0},
    {"IREC_KAGNM", "Наименование контрагента", kTypeText, 100, 0},
    {"IREC_KEKVOWP", "Сумма предоплаты", kTypeSum, 0, 6},
    {"IREC_OTHER", "Другие существенные условия", kTypeText, 100, 0},
    {"IREC_PREDM", "Предмет обязательства", kTypeText, 100, 0},
    {"IREC_PRZPK", "Процедура закупок(0-без процедуры/1-с процедурой)", kLayoutByte, 0, 0},
    {"IREC_PtnType", "Тип контрагента(0-Физическое/1-Юридическое лицо)", kLayoutByte, 0, 0},
    {"IREC_RDATE", "Дата реестра", kTypeDate, 0, 0},
    {"IREC_RN", "Номер реестра", kTypeInt32, 0, 0},
    {"IREC_SHN", "Номер разноски по шифрам", kTypeInt32, 0, 0},
    {"IREC_SHOU", "Счет", kTypeText, 30, 0},
    {"IREC_SHRZ", "Код КЕКВ(Разноска по шифрам)", kTypeText, 70, 0},
    {"IREC_SHSM", "Сумма по шифрам", kTypeSum, 0, 6},
    {"IREC_SM", "Сумма юр.об.", kTypeSum, 0, 6},
};

// _RUBFD08
constexpr LayoutField kFinancialObligations[] = {
    {"IFIN_BnkCd", "Код банка", kTypeText, 16, 0},
    {"IFIN_BnkN", "Название банка", kTypeText, 50, 0},
    {"IFIN_Date", "Дата погашення", kTypeDate, 0, 0},
    {"IFIN_DCCD", "Код документа основания юр.об.", kTypeText, 16, 0},
    {"IFIN_DCDATE", "Дата документа основания юр.об.", kTypeDate, 0, 0},
    {"IFIN_DCTPCD", "Код типа документа(0-Договор (ручной), 1-Акт приёмки работ, 2-Смета, 3-Счет-накл", kLayoutByte, 0,
     0},
    {"IFIN_DcTpNum", "Номер типа документа-основания фин.об.", kTypeInt32, 0, 0},
    {"IFIN_DtD", "Дата принятия к исполнению фин.об.", kTypeDate, 0, 0},
    {"IFIN_IDOU", "Счет(ID)", kTypeInt32, 0, 0},
    {"IFIN_KAGCD", "Код контрагента", kTypeText, 30, 0},
    {"IFIN_KAGEG", "ЕГРПОУ контрагента", kTypeText, 15, 0},
    {"IFIN_KAGNM", "Наименование контрагента", kTypeText, 100, 0},
    {"IFIN_MskPrsD", "Маскировка персональных данных", kLayoutByte, 0, 0},
    {"IFIN_PtnType", "Тип контрагента(0-Физическое/1-Юридическое лицо)", kLayoutByte, 0, 0},
    {"IFIN_RDATE", "Дата реестра фин.об.", kTypeDate, 0, 0},
    {"IFIN_RegNum", "Номер документа регистрации фин.об.", kTypeText, 20, 0},
    {"IFIN_RgDocDt", "Дата документа фин.об.", kTypeDate, 0, 0},
    {"IFIN_RN", "Номер реестра фин.об.", kTypeInt32, 0, 0},
    {"IFIN_SHN", "Номер разноски по шифрам", kTypeInt32, 0, 0},
    {"IFIN_SHOU", "Счет", kTypeText, 30, 0},
    {"IFIN_SHRZ", "Код КЕКВ(Разноска по шифрам)", kTypeText, 70, 0},
    {"IFIN_Sht", "Расчетный счет получателя", kTypeText, 16, 0},
    {"IFIN_SM", "Сумма", kTypeSum, 0, 6},
    {"IFIN_SMOwp", "Сумма предоплаты", kTypeSum, 0, 6},
    {"IFIN_ZprPbk", "Запрет публикации", kLayoutByte, 0, 0},
};

}  // namespace

// Made at the first call, while the dictionaries load, and kept for the module's life.
ImportLayout& PlannedSumFields() {
    // The rows stand in text order, so E_BDJ_CD10 comes between E_BDJ_CD1 and E_BDJ_CD2, and
    // E_BDJ_DATEB12 before E_BDJ_DATEB2. A level or period must therefore be reached by its name,
    // not by an offset from the first row.
    static ImportLayout layout(kPlannedSums);
    return layout;
}
// Gives the layout out as non-const because its importer also writes to the fields: it puts the
// accounting object and the basis document it finds back into them. The names are looked up at run
// time, so a row renamed in the table must be renamed in the importer's `Record` too.
ImportLayout& LegalObligationFields() {
    // Some widths are repeated as constants by the code that reads them: 70 for IREC_SHRZ, 15 for
    // IREC_KAGEG and 30 for IREC_SHOU. Widening a row alone would leave the importer cutting the
    // text at the old length.
    static ImportLayout layout(kLegalObligations);
    return layout;
}
// Repeats many fields of the legal layout under the prefix IFIN_, such as the account and the KEKV
// code, but as a layout of its own. A value set through one layout does not show in the other.
ImportLayout& FinancialObligationFields() {
    static ImportLayout layout(kFinancialObligations);
    return layout;
}
// Goes through the field function instead of building a second layout, so these entries belong to
// the very object the importer reads. The same holds for the next two functions.
std::vector<FdHead*> PlannedSumLayoutEntries() { return PlannedSumFields().Entries(); }
std::vector<FdHead*> LegalObligationLayoutEntries() { return LegalObligationFields().Entries(); }
std::vector<FdHead*> FinancialObligationLayoutEntries() { return FinancialObligationFields().Entries(); }
// Needs no companion function that returns the layout, since only its entries are asked of this
// code; the layout can therefore be const and stay local to the function.
std::vector<FdHead*> EstimateLayoutEntries() {
    // Static because the vector is returned by value but holds plain pointers: the layout has to
    // outlive the call for callers that keep them.
    static const ImportLayout layout(obligations::EstimateLayoutFields());
    return layout.Entries();
}
std::vector<FdHead*> EstimateChangeLayoutEntries() {
    static const ImportLayout layout(obligations::EstimateChangeLayoutFields());
    return layout.Entries();
}
std::vector<FdHead*> NetworkLayoutEntries() {
    static const ImportLayout layout(obligations::NetworkLayoutFields());
    return layout.Entries();
}
std::vector<FdHead*> OlderLayoutEntries() {
    // The one layout made from two field lists; the second holds the table fields and has to be
    // passed along with the first.
    static const ImportLayout layout(obligations::OlderLayoutFields(), obligations::OlderLayoutTableFields());
    return layout.Entries();
}

}  // namespace velta::budget
