/*
 * Holds the field tables of four import layouts and turns such a table into live field
 * descriptors, each bound to a place for its value. The ImportLayout constructor checks the
 * module's variables against the layout, builds the data fields on those variables or on storage
 * of its own, gathers the fields of the temporary table, and last lists all entries in layout
 * order. The steps depend on that order, because the table and the entry list keep pointers to
 * elements of fields_. The functions at the end hand out views of the constant tables to pass to
 * the constructor.
 */
#include "universal_import_layouts.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "velta/abi/utf8.h"

namespace velta::obligations {

namespace {

// _KSHSIMP
constexpr LayoutField kEstimates[] = {
    {"IMPSMT_BUDGET", "Код бюджета 9900000000- гос.,другие - местный", kTypeText, 15, 0},
    {"IMPSMT_KDB", "Код КДБ", kTypeText, 30, 0},
    {"IMPSMT_KEKV", "Код экономической классификации", kTypeInt32, 0, 0},
    {"IMPSMT_KFK", "Код функциональной классификации", kTypeInt32, 0, 0},
    {"IMPSMT_KPK", "Код программной классификации", kTypeInt32, 0, 0},
    {"IMPSMT_KPOL", "Код получателя", kTypeInt32, 0, 0},
    {"IMPSMT_KVK", "Код ведомственной классификации", kTypeText, 10, 0},
    {"IMPSMT_S101", "25010100 Плата за услуги (СФ)", kTypeSum, 0, 2},
    {"IMPSMT_S102", "25010200 Средства от хоз. деят-ти (СФ)", kTypeSum, 0, 2},
    {"IMPSMT_S103", "25010300 Плата за аренду собственности (СФ)", kTypeSum, 0, 2},
    {"IMPSMT_S104", "25010400 Средства от реализации собственности (СФ)", kTypeSum, 0, 2},
    {"IMPSMT_S201", "25020100 Благотворительные взносы, гранты (СФ)", kTypeSum, 0, 2},
    {"IMPSMT_S202", "25020200 Доходы на выполнение спец. поручений (СФ)", kTypeSum, 0, 2},
    {"IMPSMT_S203", "25020300 Средства, полученные от депозитов (СФ)", kTypeSum, 0, 2},
    {"IMPSMT_S204", "25020400 Средства от реализации прав на фильм (СФ)", kTypeSum, 0, 2},
    {"IMPSMT_SK", "Вид росписи:10- годовая;месячная 11 -ОФ 12 -СФ", kLayoutByte, 0, 0},
    {"IMPSMT_SRK", "Уровень распорядителя", kLayoutByte, 0, 0},
    {"IMPSMT_SUTV1", "Помесячный план - сумма за 1 месяц", kTypeSum, 0, 2},
    {"IMPSMT_SUTV10", "Помесячный план - сумма за 10 месяц", kTypeSum, 0, 2},
    {"IMPSMT_SUTV11", "Помесячный план - сумма за 11 месяц", kTypeSum, 0, 2},
    {"IMPSMT_SUTV12", "Помесячный план - сумма за 12 месяц", kTypeSum, 0, 2},
    {"IMPSMT_SUTV2", "Помесячный план - сумма за 2 месяц", kTypeSum, 0, 2},
    {"IMPSMT_SUTV3", "Помесячный план - сумма за 3 месяц", kTypeSum, 0, 2},
    {"IMPSMT_SUTV4", "Помесячный план - сумма за 4 месяц", kTypeSum, 0, 2},
    {"IMPSMT_SUTV5", "Помесячный план - сумма за 5 месяц", kTypeSum, 0, 2},
    {"IMPSMT_SUTV6", "Помесячный план - сумма за 6 месяц", kTypeSum, 0, 2},
    {"IMPSMT_SUTV7", "Помесячный план - сумма за 7 месяц", kTypeSum, 0, 2},
    {"IMPSMT_SUTV8", "Помесячный план - сумма за 8 месяц", kTypeSum, 0, 2},
    {"IMPSMT_SUTV9", "Помесячный план - сумма за 9 месяц", kTypeSum, 0, 2},
    {"IMPSMT_SUTVD", "Годовая смета - другие источники дохода (СФ)", kTypeSum, 0, 2},
    {"IMPSMT_SUTVG", "Годовая смета - общий фонд", kTypeSum, 0, 2},
    {"IMPSMT_SUTVI", "Годовая смета - другие доходы (СФ)", kTypeSum, 0, 2},
    {"IMPSMT_SUTVR", "Помесячный план - сумма за год", kTypeSum, 0, 2},
    {"IMPSMT_SUTVS", "Годовая смета - услуги бюджетных организаций (СФ)", kTypeSum, 0, 2},
    {"IMPSMT_SUTVSG", "Годовая смета - специальный фонд", kTypeSum, 0, 2},
    {"IMPSMT_UDK", "Код главного управления казначейства", kLayoutByte, 0, 0},
    {"IMPSMT_VDK", "Код управления казначейства", kLayoutByte, 0, 0},
};

// _KSHCIMP
constexpr LayoutField kEstimateChanges[] = {
    {"IMPCHS_BASIS", "Соответственно", kTypeText, 1000, 0},
    {"IMPCHS_BUDGET", "Код бюджета 9900000000- гос.,другие - местный", kTypeText, 15, 0},
    {"IMPCHS_COMENT", "Коментарий", kTypeText, 255, 0},
    {"IMPCHS_DAT", "Дата справки изменений росписи", kTypeDate, 0, 0},
    {"IMPCHS_KDB", "Код доходов(KDB)", kTypeText, 10, 0},
    {"IMPCHS_KEKV", "Код экономической классификации", kTypeInt32, 0, 0},
    {"IMPCHS_KFK", "Код функциональной классификации", kTypeInt32, 0, 0},
    {"IMPCHS_KPK", "Код программной классификации", kTypeInt32, 0, 0},
    {"IMPCHS_KPOL", "Код получателя", kTypeInt32, 0, 0},
    {"IMPCHS_KVK", "Код ведомственной классификации", kTypeText, 10, 0},
    {"IMPCHS_NOM", "Номер справки изменений росписи", kTypeText, 10, 0},
    {"IMPCHS_NR", "Номер реестра изменений", kTypeInt16, 0, 0},
    {"IMPCHS_S101", "25010100 Плата за услуги (СФ)", kTypeSum, 0, 2},
    {"IMPCHS_S102", "25010200 Средства от хоз. деят-ти (СФ)", kTypeSum, 0, 2},
    {"IMPCHS_S103", "25010300 Плата за аренду собственности (СФ)", kTypeSum, 0, 2},
    {"IMPCHS_S104", "25010400 Средства от реализации собственности (СФ)", kTypeSum, 0, 2},
    {"IMPCHS_S201", "25020100 Благотворительные взносы, гранты (СФ)", kTypeSum, 0, 2},
    {"IMPCHS_S202", "25020200 Доходы на выполнение спец. поручений (СФ)", kTypeSum, 0, 2},
    {"IMPCHS_S203", "25020300 Средства, полученные от депозитов (СФ)", kTypeSum, 0, 2},
    {"IMPCHS_S204", "25020400 Средства от реализации прав на фильм (СФ)", kTypeSum, 0, 2},
    {"IMPCHS_SK", "Вид росписи:10- годовая;месячная 11 -ОФ 12 -СФ", kLayoutByte, 0, 0},
    {"IMPCHS_SPRTYPE", "Тип справки для изменения(1-по справке МинФина|2-по справке главного распорядите", kLayoutByte,
     0, 0},
    {"IMPCHS_SRK", "Уровень распорядителя", kLayoutByte, 0, 0},
    {"IMPCHS_SUTV1", "Помесячный план - сумма за 1 месяц", kTypeSum, 0, 2},
    {"IMPCHS_SUTV10", "Помесячный план - сумма за 10 месяц", kTypeSum, 0, 2},
    {"IMPCHS_SUTV11", "Помесячный план - сумма за 11 месяц", kTypeSum, 0, 2},
    {"IMPCHS_SUTV12", "Помесячный план - сумма за 12 месяц", kTypeSum, 0, 2},
    {"IMPCHS_SUTV2", "Помесячный план - сумма за 2 месяц", kTypeSum, 0, 2},
    {"IMPCHS_SUTV3", "Помесячный план - сумма за 3 месяц", kTypeSum, 0, 2},
    {"IMPCHS_SUTV4", "Помесячный план - сумма за 4 месяц", kTypeSum, 0, 2},
    {"IMPCHS_SUTV5", "Помесячный план - сумма за 5 месяц", kTypeSum, 0, 2},
    {"IMPCHS_SUTV6", "Помесячный план - сумма за 6 месяц", kTypeSum, 0, 2},
    {"IMPCHS_SUTV7", "Помесячный план - сумма за 7 месяц", kTypeSum, 0, 2},
    {"IMPCHS_SUTV8", "Помесячный план - сумма за 8 месяц", kTypeSum, 0, 2},
    {"IMPCHS_SUTV9", "Помесячный план - сумма за 9 месяц", kTypeSum, 0, 2},
    {"IMPCHS_SUTVD", "Годовая смета - другие источники дохода (СФ)", kTypeSum, 0, 2},
    {"IMPCHS_SUTVG", "Годовая смета - общий фонд", kTypeSum, 0, 2},
    {"IMPCHS_SUTVI", "Годовая смета - другие доходы (СФ)", kTypeSum, 0, 2},
    {"IMPCHS_SUTVR", "Помесячный план - сумма за год", kTypeSum, 0, 2},
    {"IMPCHS_SUTVS", "Годовая смета - услуги бюджетных организаций (СФ)", kTypeSum, 0, 2},
    {"IMPCHS_SUTVSG", "Годовая смета - специальный фонд", kTypeSum, 0, 2},
    {"IMPCHS_UDK", "Код главного управления казначейства", kLayoutByte, 0, 0},
    {"IMPCHS_VDK", "Код управления казначейства", kLayoutByte, 0, 0},
};

// _KSHFIMP
constexpr LayoutField kNetwork[] = {
    {"IMPFIRM_BUDGET", "Бюджет(1-государственый|2-месный)", kLayoutByte, 0, 0},
    {"IMPFIRM_CdSte", "ИД структурной единицы", kTypeInt32, 0, 0},
    {"IMPFIRM_DKU", "Код ДКУ", kTypeText, 10, 0},
    {"IMPFIRM_DtBeg", "Дата начала", kTypeDate, 0, 0},
    {"IMPFIRM_EDRPOU", "ЕДРПОУ", kTypeText, 15, 0},
    {"IMPFIRM_KPOL", "Код получателя", kTypeInt32, 0, 0},
    {"IMPFIRM_KRK", "Код распорядителя средств", kTypeText, 6, 0},
    {"IMPFIRM_KVK", "КВК", kTypeText, 10, 0},
    {"IMPFIRM_Nm", "Наименование (полное)", kTypeText, 255, 0},
    {"IMPFIRM_Rgn", "Код области", kTypeInt32, 0, 0},
    {"IMPFIRM_ShNm", "Наименование (краткое)", kTypeText, 255, 0},
    {"IMPFIRM_SRK", "Степень распорядителя средств", kLayoutByte, 0, 0},
    {"IMPFIRM_UDK", "IMPORG_UDK + IMPORG_VDK = IMPFIRM_DKU", kLayoutByte, 0, 0},
    {"IMPFIRM_VDK", "IMPORG_UDK + IMPORG_VDK = IMPFIRM_DKU", kLayoutByte, 0, 0},
};

// _KSH_IMP
constexpr LayoutField kOlderLayout[] = {
    {"IMPDKU_NAME", "", kTypeText, 255, 0},
    {"IMPDKU_NUM", "", kTypeText, 10, 0},
    {"IMPDKU_UDK", "", kLayoutByte, 0, 0},
    {"IMPDKU_VDK", "", kLayoutByte, 0, 0},
    {"IMPKVV_CODE", "", kTypeInt32, 0, 0},
    {"IMPKVV_NAME", "", kTypeText, 255, 0},
    {"IMPORG_ADRES", "", kTypeText, 50, 0},
    {"IMPORG_BUDGET", "", kTypeText, 15, 0},
    {"IMPORG_CHECKSUM", "", kTypeSum, 0, 2},
    {"IMPORG_DAGL", "", kTypeDate, 0, 0},
    {"IMPORG_DAT", "", kTypeDate, 0, 0},
    {"IMPORG_DK", "", kTypeInt16, 0, 0},
    {"IMPORG_DKU", "", kTypeText, 10, 0},
    {"IMPORG_DOK", "", kTypeDate, 0, 0},
    {"IMPORG_FB", "", kTypeText, 50, 0},
    {"IMPORG_FN", "", kTypeText, 50, 0},
    {"IMPORG_GL", "", kTypeInt32, 0, 0},
    {"IMPORG_IPS", "", kLayoutByte, 0, 0},
    {"IMPORG_KEKV", "", kTypeInt32, 0, 0},
    {"IMPORG_KEKVD", "", kTypeInt32, 0, 0},
    {"IMPORG_KFK", "", kTypeInt32, 0, 0},
    {"IMPORG_KFKD", "", kTypeInt32, 0, 0},
    {"IMPORG_KK", "", kLayoutByte, 0, 0},
    {"IMPORG_KOBL", "", kTypeInt32, 0, 0},
    {"IMPORG_KOD", "", kLayoutInt64, 0, 0},
    {"IMPORG_KOKPO", "", kTypeText, 15, 0},
    {"IMPORG_KPK", "", kTypeInt32, 0, 0},
    {"IMPORG_KPOL", "", kTypeInt32, 0, 0},
    {"IMPORG_KRAJ", "", kTypeInt32, 0, 0},
    {"IMPORG_KRK", "", kTypeText, 6, 0},
    {"IMPORG_KS", "", kTypeText, 4, 0},
    {"IMPORG_KSEL", "", kTypeInt32, 0, 0},
    {"IMPORG_KTER", "", kTypeInt32, 0, 0},
    {"IMPORG_KVK", "", kTypeText, 10, 0},
    {"IMPORG_KVKD", "", kTypeInt16, 0, 0},
    {"IMPORG_MFO", "", kTypeInt32, 0, 0},
    {"IMPORG_NAME", "", kTypeText, 50, 0},
    {"IMPORG_NAZ", "", kTypeText, 50, 0},
    {"IMPORG_NAZB", "", kTypeText, 50, 0},
    {"IMPORG_NLS", "", kTypeText, 14, 0},
    {"IMPORG_NLSA", "", kTypeText, 15, 0},
    {"IMPORG_NLSK", "", kTypeText, 15, 0},
    {"IMPORG_NOB", "", kTypeText, 50, 0},
    {"IMPORG_NOM", "", kTypeText, 20, 0},
    {"IMPORG_NPO", "", kTypeText, 255, 0},
    {"IMPORG_NPOP", "", kTypeText, 255, 0},
    {"IMPORG_NPOSAD", "", kTypeText, 50, 0},
    {"IMPORG_NR", "", kTypeInt16, 0, 0},
    {"IMPORG_NRA", "", kTypeText, 50, 0},
    {"IMPORG_NRGL", "", kTypeInt32, 0, 0},
    {"IMPORG_PIDPYS", "", kTypeText, 10, 0},
    {"IMPORG_POB", "", kTypeText, 50, 0},
    {"IMPORG_POLUT", "", kTypeText, 50, 0},
    {"IMPORG_PON", "", kTypeText, 50, 0},
    {"IMPORG_POSADA", "", kLayoutByte, 0, 0},
    {"IMPORG_PRIM", "", kTypeText, 50, 0},
    {"IMPORG_RIV", "", kLayoutByte, 0, 0},
    {"IMPORG_RM", "", kLayoutByte, 0, 0},
    {"IMPORG_S0", "", kTypeSum, 0, 2},
    {"IMPORG_S1", "", kTypeSum, 0, 2},
    {"IMPORG_S101", "", kTypeSum, 0, 2},
    {"IMPORG_S102", "", kTypeSum, 0, 2},
    {"IMPORG_S103", "", kTypeSum, 0, 2},
    {"IMPORG_S104", "", kTypeSum, 0, 2},
    {"IMPORG_S2", "", kTypeSum, 0, 2},
    {"IMPORG_S201", "", kTypeSum, 0, 2},
    {"IMPORG_S202", "", kTypeSum, 0, 2},
    {"IMPORG_S203", "", kTypeSum, 0, 2},
    {"IMPORG_S204", "", kTypeSum, 0, 2},
    {"IMPORG_SK", "", kLayoutByte, 0, 0},
    {"IMPORG_SRK", "", kLayoutByte, 0, 0},
    {"IMPORG_SS", "", kLayoutByte, 0, 0},
    {"IMPORG_SUMA", "", kTypeSum, 0, 2},
    {"IMPORG_SUTV1", "", kTypeSum, 0, 2},
    {"IMPORG_SUTV10", "", kTypeSum, 0, 2},
    {"IMPORG_SUTV11", "", kTypeSum, 0, 2},
    {"IMPORG_SUTV12", "", kTypeSum, 0, 2},
    {"IMPORG_SUTV2", "", kTypeSum, 0, 2},
    {"IMPORG_SUTV3", "", kTypeSum, 0, 2},
    {"IMPORG_SUTV4", "", kTypeSum, 0, 2},
    {"IMPORG_SUTV5", "", kTypeSum, 0, 2},
    {"IMPORG_SUTV6", "", kTypeSum, 0, 2},
    {"IMPORG_SUTV7", "", kTypeSum, 0, 2},
    {"IMPORG_SUTV8", "", kTypeSum, 0, 2},
    {"IMPORG_SUTV9", "", kTypeSum, 0, 2},
    {"IMPORG_SUTVD", "", kTypeSum, 0, 2},
    {"IMPORG_SUTVG", "", kTypeSum, 0, 2},
    {"IMPORG_SUTVI", "", kTypeSum, 0, 2},
    {"IMPORG_SUTVR", "", kTypeSum, 0, 2},
    {"IMPORG_SUTVS", "", kTypeSum, 0, 2},
    {"IMPORG_SUTVSG", "", kTypeSum, 0, 2},
    {"IMPORG_TEL", "", kTypeText, 10, 0},
    {"IMPORG_UDK", "", kLayoutByte, 0, 0},
    {"IMPORG_VDK", "", kLayoutByte, 0, 0},
    {"IMPORG_YEAR", "", kTypeInt16, 0, 0},
    {"KshImp_Bjt", "Бюджет (1 - государственный; 2 - местный)", kLayoutByte, 0, 0},
    {"KshImp_Cmt", "Примечание", kTypeText, 255, 0},
    {"KshImp_Dt", "", kTypeDate, 0, 0},
    {"KshImp_Fond", "Фонд бюджета (0 - общий; 1 - специальный)", kLayoutByte, 0, 0},
    {"KshImp_KDBRcd", "ИД КДБ", kTypeInt32, 0, 0},
    {"KshImp_KEKV", "", kTypeInt32, 0, 0},
    {"KshImp_KEKVRcd", "ИД КЭКРа", kTypeInt32, 0, 0},
    {"KshImp_KFK", "", kTypeInt32, 0, 0},
    {"KshImp_KPK", "", kTypeInt32, 0, 0},
    {"KshImp_KPKVRcd", "ИД КПКВ", kTypeInt32, 0, 0},
    {"KshImp_KPOL", "", kTypeInt32, 0, 0},
    {"KshImp_MType", "Вид средств (0 - ассигнования; 1 - кредиты)", kLayoutByte, 0, 0},
    {"KshImp_NewDt", "Дата изменения", kTypeDate, 0, 0},
    {"KshImp_NewNmr", "Номер справки изменений", kTypeText, 20, 0},
    {"KshImp_NewNR", "Номер реестра", kTypeInt16, 0, 0},
    {"KshImp_Nmr", "", kTypeInt32, 0, 0},
    {"KshImp_OrgRcd", "ИД Организации", kTypeInt32, 0, 0},
    {"KshImp_Sum", "Сумма", kTypeSum, 0, 6},
    {"KshImp_Type", "Тип распределения (1 - перечисление средств; 2 - оплата счетов)", kLayoutByte, 0, 0},
    {"prmImpBjt", "", kLayoutByte, 0, 0},
    {"prmImpField1", "", kLayoutByte, 0, 0},
    {"prmImpMinus", "", kLayoutByte, 0, 0},
    {"prmImpMType", "", kLayoutByte, 0, 0},
    {"prmImpPlnTp", "", kLayoutByte, 0, 0},
    {"prmImpSprTp", "", kLayoutByte, 0, 0},
    {"prmImpState", "", kLayoutByte, 0, 0},
    {"sKshImpBjt", "", kTypeText, 50, 0},
    {"sKshImpMType", "", kTypeText, 50, 0},
    {"sKshImpPlnTp", "", kTypeText, 50, 0},
    {"sKshImpSprTp", "", kTypeText, 50, 0},
    {"sKshImpState", "", kTypeText, 50, 0},
    {"TKshImpVDD", "", kLayoutTable, 0, 0},
};

// The constructor looks these names up among the layout's fields, and their order here becomes the
// field order of the table. They must be spelled as in kOlderLayout, since a name without a match
// adds no field. KshImp_NewDt, KshImp_NewNmr and KshImp_NewNR are in the layout but not in the
// table.
constexpr const char* kOlderLayoutTable[] = {
    "KshImp_Nmr",  "KshImp_Dt",     "KshImp_Fond", "KshImp_Bjt",     "KshImp_Type", "KshImp_MType",
    "KshImp_KPOL", "KshImp_OrgRcd", "KshImp_KEKV", "KshImp_KEKVRcd", "KshImp_KPK",  "KshImp_KPKVRcd",
    "KshImp_KFK",  "KshImp_KDBRcd", "KshImp_Sum",  "KshImp_Cmt",
};

// Room for a value the layout keeps itself. It may exceed the value: anything but a text gets a
// full 8 bytes, while ValueBytes gives the exact width that a module's variable is measured
// against.
size_t StorageBytes(const LayoutField& field) {
    // A text of 10 characters takes 4 bytes for each plus the terminator, 41 bytes; a kLayoutByte
    // field takes 8.
    return field.type == kTypeText ? TextBytes(field.length) : sizeof(int64_t);
}

// The exact width of a field's value by its type, used to check a module's variable before a
// descriptor is pointed at it. Table entries never get here, because the constructor skips them
// first.
size_t ValueBytes(const LayoutField& field) {
    switch (field.type) {
        case kTypeText:
            return TextBytes(field.length);
        case kLayoutByte:
            return 1;
        case kTypeInt16:
        // A date is stored in 2 bytes, the same as a 16-bit integer, so a module must bind a
        // 2-byte variable to it.
        case kTypeDate:
            return 2;
        case kTypeInt32:
            return 4;
        // Sums and kLayoutInt64 values end up here with 8 bytes. A new type of another width needs
        // a case of its own, or its variables would be checked against 8.
        default:
            return sizeof(int64_t);
    }
}

// The module's variable of the field, checked against the field's size; null when it has none.
void* VariableStorage(const LayoutField& field, std::span<const LayoutVariable> variables) {
    // The first variable with the field's name wins; a later one with the same name is not looked
    // at.
    for (const LayoutVariable& variable : variables) {
        // Wrapping one side in a string_view makes this a comparison of characters; two bare const
        // char* would be compared by address.
        if (std::string_view(variable.name) != field.name) continue;
        const size_t needed = ValueBytes(field);
        // A text buffer may be longer than needed, but any other variable must match exactly. For
        // IMPORG_KS, a text of 4 characters, 17 bytes are needed: a buffer of 21 passes and one of
        // 16 throws. For a kTypeInt16 field a 4-byte integer throws as well, since the value would
        // cover only part of it.
        if (field.type == kTypeText ? variable.bytes < needed : variable.bytes != needed)
            throw std::logic_error(std::string("layout field ") + field.name + ": a variable of " +
                                   std::to_string(variable.bytes) + " bytes for a value of " + std::to_string(needed));
        // The pointer is borrowed from the module, so the variable has to outlive the layout whose
        // field uses it.
        return variable.storage;
    }
    // Not an error: null tells the constructor to allocate storage for this field.
    return nullptr;
}

}  // namespace

// Both checks on the variables throw std::logic_error, so a mismatch between a module and its
// layout shows up when the layout is made and no half-built object remains. The three spans
// themselves are read only during construction.
ImportLayout::ImportLayout(std::span<const LayoutField> fields, std::span<const char* const> tableFields,
                           std::span<const LayoutVariable> variables) {
    // VariableStorage searches from the field's side and would never notice a variable whose name
    // fits no field. Without this pass a misspelled name would leave the module's variable unbound
    // while the field silently got storage of the layout's.
    for (const LayoutVariable& variable : variables)
        if (std::none_of(fields.begin(), fields.end(),
                         [&](const LayoutField& field) { return std::string_view(field.name) == variable.name; }))
            throw std::logic_error(std::string("the layout has no field ") + variable.name);
    // One slot per entry is enough, as each entry adds at most one field, so the loop below never
    // reallocates. For the older layout that is 127 slots for 126 fields, the table entry taking
    // none.
    fields_.reserve(fields.size());
    for (const LayoutField& field : fields) {
        // A table entry has no value of its own, and its descriptor needs pointers to finished
        // fields, so it waits for the last loop.
        if (field.type == kLayoutTable) continue;
        void* storage = VariableStorage(field, variables);
        if (storage == nullptr) {
            // The byte count is rounded up to whole 8-byte words: 41 bytes give (41 + 7) / 8 = 6
            // words, and 8 bytes give 1. Using int64_t as the element aligns the block for the
            // 8-byte values, and the zeros make each number start at 0 and each text start empty.
            storage_.emplace_back((StorageBytes(field) + sizeof(int64_t) - 1) / sizeof(int64_t), 0);
            // This address stays valid as more fields are added: growing a deque at its end does
            // not move its existing elements, so each inner vector keeps its block.
            storage = storage_.back().data();
        }
        // From here on the descriptor looks the same whether its value lives in the module's
        // variable or in storage_.
        fields_.push_back(DataField(field.name, storage, field.type, field.length, field.decimals, field.caption));
    }
    // The names drive the outer loop, so the table's fields follow the order of tableFields and
    // not that of the layout. With the older layout KshImp_Nmr comes first, although KshImp_Bjt
    // stands before it in kOlderLayout. The addresses are taken only now that fields_ is complete;
    // adding a field after this could leave them dangling.
    for (const char* name : tableFields)
        for (MeroFD& field : fields_)
            if (std::string_view(field.name) == name) tableFields_.push_back(&field);
    // TableDefinition gets a bare pointer with no count, so a null marks the end of the list. It
    // is added even when no table fields were given, and it must be in place before data() is
    // taken below, because another push_back could move the array.
    tableFields_.push_back(nullptr);
    // Walks fields_ in step with the layout. As fields_ has no element for a table entry, the
    // iterator advances only on data entries; advancing it on every entry would pair the fields
    // after a table with the wrong positions.
    auto next = fields_.begin();
    for (const LayoutField& field : fields) {
        if (field.type != kLayoutTable) {
            // Stores the address of the current field and then steps to the next one.
            entries_.push_back(&*next++);
            continue;
        }
        // The table is temporary, so it is defined with neither a file path nor indexes. There is
        // a single table_ member, so a layout can carry one table entry; a second would overwrite
        // the first and both entries would point to the same descriptor.
        table_ = TableDefinition(field.name, field.caption, kTableTemporary, tableFields_.data(), nullptr, nullptr);
        // The entry is the address of a member of this very object, as the others are addresses
        // within its fields_. A member-wise copy would still point into the source object, which
        // is why copying is deleted.
        entries_.push_back(&table_);
    }
}

// A linear search with an exact, case-sensitive match. The returned pointer refers to the layout's
// own descriptor and is good for as long as the layout exists, so a caller can look a field up
// once and keep it.
MeroFD* ImportLayout::Field(std::string_view name) {
    for (MeroFD& field : fields_)
        if (name == field.name) return &field;
    // The name of a table entry, such as TKshImpVDD, also gives null, because only data fields are
    // searched.
    return nullptr;
}

// This and the functions below return views of constant arrays with static lifetime, so the result
// can be kept without copying, and several layouts can be built from the same table, each with its
// own values.
std::span<const LayoutField> EstimateLayoutFields() { return kEstimates; }
std::span<const LayoutField> EstimateChangeLayoutFields() { return kEstimateChanges; }
std::span<const LayoutField> NetworkLayoutFields() { return kNetwork; }
// Includes the table entry TKshImpVDD, so pass OlderLayoutTableFields along with it; otherwise
// that table is defined with an empty field list.
std::span<const LayoutField> OlderLayoutFields() { return kOlderLayout; }
std::span<const char* const> OlderLayoutTableFields() { return kOlderLayoutTable; }

}  // namespace velta::obligations
