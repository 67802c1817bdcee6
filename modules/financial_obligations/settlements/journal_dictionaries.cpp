/*
 * Builds three lists of field addresses and wraps each in a dictionary on the first call of its
 * accessor; later calls return the chain of the same dictionary. A list mixes fields of the
 * journal's own globals, so a script that reads them sees what the journal last wrote, with fields
 * made from the definition tables, which get storage of their own. The lists hold raw addresses
 * and own nothing, so the fields behind them have static lifetime. The columns of the journal row
 * are split by name: the JrnAcn_ ones go to "_JRN_ACN", the tmJrn_ ones to "_JRN_PAY".
 */
#include "journal_dictionaries.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "journal_fields.h"
#include "table_definition.h"
#include "velta/dictionaries.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

// A field of a dictionary that no routine of the journal fills: the script and reports keep values
// in it. Sums keep 6 decimals, rates 8.
struct FieldDefinition {
    // The tables give string literals for the name and the caption, so the pointers passed to
    // DataField stay valid until the program ends.
    const char* name;
    uint32_t type;
    // 0 for the other types. TextBytes turns the count into a buffer size, since a character can
    // take more than one byte.
    uint16_t length;  // characters of a text
    const char* caption;
    // The default lets integer, date and text rows leave it out. A sum or a rate must give it,
    // because its value is a scaled integer: 1 is stored as 1000000 with 6 decimals and as
    // 100000000 with 8.
    uint8_t decimals = 0;
};

// A rate has the type of a sum and differs in its decimals alone, so a row of this type must also
// give kRateDecimals; without it the field would be made with 0 decimals.
constexpr uint32_t kRate = ob::kSum;

// Fields the journal keeps elsewhere, by name; the others are made from their definitions.
constexpr const char* kJrnSqlOwn[] = {"JrnSQL_BpIVal", "JrnSQL_CntVOpl", "JrnSQL_DateIn", "JrnSQL_DateOut",
                                      "JrnSQL_GrpRcd", "JrnSQL_RcdAgn",  "JrnSQL_RcdCnt", "JrnSQL_RegRcd",
                                      "SQL_CdFirm",    "SQL_CdSte",      "SQL_CdUsr",     "SQL_FCdVal",
                                      "SQL_MinDat",    "SQL_ValAcc"};
// A name stands either here or in kJrnSqlOwn, not in both, or the dictionary would get two entries
// of that name. SQL_BpIVal is a field apart from JrnSQL_BpIVal: it has its own storage, and
// SetJrnParams does not change it.
const FieldDefinition kJrnSqlFields[] = {
    {"SQL_Blc", ob::kByte, 0, "Блокировка"},
    {"SQL_BpIVal", ob::kByte, 0, "Национальная валюта"},
    {"SQL_CdDoc", ob::kInt16, 0, "Код документа"},
    {"SQL_CdOu", ob::kInt16, 0, "Организация"},
    {"SQL_ClcOtg", ob::kByte, 0, "Учет отгрузки"},
    {"SQL_DateSys", ob::kDate, 0, "Системная дата"},
    {"SQL_DetSte", ob::kInt32, 0, "Площадка детализации"},
    {"SQL_DocNmr", ob::kText, 30, "Номер документа"},
    {"SQL_DogMov", ob::kByte, 0, "Движение по договору"},
    {"SQL_FlowStt", ob::kByte, 0, "Состояние потока"},
    {"SQL_isAva", ob::kByte, 0, "Признак аванса"},
    {"SQL_IsDetSte", ob::kByte, 0, "Детализация по площадкам"},
    {"SQL_Jod", ob::kInt32, 0, "Журнал операций дня"},
    {"SQL_Jrd1", ob::kInt32, 0, "Журнал 1"},
    {"SQL_Jrd2", ob::kInt32, 0, "Журнал 2"},
    {"SQL_Jrd3", ob::kInt32, 0, "Журнал 3"},
    {"SQL_Jrd4", ob::kInt32, 0, "Журнал 4"},
    {"SQL_Jrd5", ob::kInt32, 0, "Журнал 5"},
    {"SQL_Jrd6", ob::kInt32, 0, "Журнал 6"},
    {"SQL_Jrd7", ob::kInt32, 0, "Журнал 7"},
    {"SQL_Jrd8", ob::kInt32, 0, "Журнал 8"},
    {"SQL_JrnRcd", ob::kInt32, 0, "Журнал"},
    {"SQL_JrnRcd11", ob::kInt32, 0, "Журнал 11"},
    {"SQL_JrnRcd12", ob::kInt32, 0, "Журнал 12"},
    {"SQL_JrnRcd21", ob::kInt32, 0, "Журнал 21"},
    {"SQL_JrnRcd22", ob::kInt32, 0, "Журнал 22"},
    {"SQL_KAgSch", ob::kInt32, 0, "Счет контрагента"},
    {"SQL_LngWin", ob::kByte, 0, "Язык интерфейса"},
    {"SQL_Mov", ob::kByte, 0, "Направление движения"},
    {"SQL_Mrk", ob::kInt32, 0, "Набор отметок"},
    {"SQL_MultyFirm", ob::kByte, 0, "Многофирменный режим"},
    {"SQL_NmFull", ob::kText, 255, "Полное наименование"},
    {"SQL_OprDat", ob::kDate, 0, "Дата операции"},
    {"SQL_Otv", ob::kInt32, 0, "Ответственный"},
    {"SQL_ParmId", ob::kText, 30, "Параметр"},
    {"SQL_PmtAcc", ob::kText, 30, "Счет оплаты"},
    {"SQL_Rcd", ob::kInt32, 0, "Запись"},
    {"SQL_RcdPtnFlt", ob::kInt32, 0, "Фильтр контрагентов"},
    {"SQL_Ret", ob::kInt32, 0, "Результат"},
    {"SQL_Sel", ob::kByte, 0, "Выбор"},
    {"SQL_Stat", ob::kByte, 0, "Состояние"},
    {"SQL_SttRcd", ob::kInt32, 0, "Статус"},
    {"SQL_UcPol", ob::kInt32, 0, "Учетная политика"},
    {"SQL_ValCur", kRate, 0, "Курс валюты", kRateDecimals},
    {"SQL_ValKot", ob::kInt16, 0, "Вид котировки"},
};

// These share a dictionary with the JrnAcn_ columns of the journal row and with the totals, so a
// new name must be absent from both of those arrays as well. JrnAcn_ValCurDC, for one, is separate
// from the JrnAcn_ValCur of the totals.
const FieldDefinition kJrnAcnFields[] = {
    {"JrnAcn_AccDat", ob::kDate, 0, "Дата счета"},
    {"JrnAcn_AccNmr", ob::kText, 30, "Номер счета"},
    {"JrnAcn_AccRcd", ob::kInt32, 0, "Счет"},
    {"JrnAcn_AccStt", ob::kByte, 0, "Состояние счета"},
    {"JrnAcn_AccTyp", ob::kByte, 0, "Тип счета"},
    {"JrnAcn_ActStt", ob::kByte, 0, "Состояние акта"},
    {"JrnAcn_BType", ob::kByte, 0, "Вид сальдо"},
    {"JrnAcn_CDatOtg", ob::kDate, 0, "Дата отгрузки по договору"},
    {"JrnAcn_CdDoc", ob::kInt16, 0, "Код документа"},
    {"JrnAcn_CdOKPO", ob::kText, 15, "Код ЕГРПОУ"},
    {"JrnAcn_CdSte", ob::kInt32, 0, "Площадка"},
    {"JrnAcn_CntGNm", ob::kText, 50, "Наименование группы"},
    {"JrnAcn_CrgCd", ob::kText, 30, "Код грузополучателя"},
    {"JrnAcn_CrgNm", ob::kText, 50, "Грузополучатель"},
    {"JrnAcn_CrgRcd", ob::kInt32, 0, "Ид грузополучателя"},
    {"JrnAcn_Dat", ob::kDate, 0, "Дата"},
    {"JrnAcn_DocDat", ob::kDate, 0, "Дата документа"},
    {"JrnAcn_DocNmr", ob::kText, 30, "Номер документа"},
    {"JrnAcn_DocNmrE", ob::kText, 30, "Внешний номер документа"},
    {"JrnAcn_DocRcd", ob::kInt32, 0, "Документ"},
    {"JrnAcn_DogDat", ob::kDate, 0, "Дата договора"},
    {"JrnAcn_DogNmr", ob::kText, 30, "Номер договора"},
    {"JrnAcn_DogRcd", ob::kInt32, 0, "Договор"},
    {"JrnAcn_InvRcd", ob::kInt32, 0, "Счет-фактура"},
    {"JrnAcn_Jrn", ob::kInt32, 0, "Журнал"},
    {"JrnAcn_JrnCd", ob::kText, 30, "Код журнала"},
    {"JrnAcn_KP", ob::kText, 30, "Код платежа"},
    {"JrnAcn_NAcRcd", ob::kInt32, 0, "Накладная"},
    {"JrnAcn_NakRcd", ob::kInt32, 0, "Ид накладной"},
    {"JrnAcn_OuNm", ob::kText, 255, "Организация"},
    {"JrnAcn_PayDes", ob::kText, 255, "Назначение платежа"},
    {"JrnAcn_PayRcd", ob::kInt32, 0, "Платеж"},
    {"JrnAcn_Rcd", ob::kInt32, 0, "Запись"},
    {"JrnAcn_Ret", ob::kInt32, 0, "Результат"},
    {"JrnAcn_Sm", ob::kSum, 0, "Сумма", ob::kSumDecimals},
    {"JrnAcn_SmEq", ob::kSum, 0, "Сумма в национальной валюте", ob::kSumDecimals},
    {"JrnAcn_SmPay", ob::kSum, 0, "Сумма оплаты", ob::kSumDecimals},
    {"JrnAcn_SmR", ob::kSum, 0, "Сумма расхода", ob::kSumDecimals},
    {"JrnAcn_SmSrv", ob::kSum, 0, "Сумма услуг", ob::kSumDecimals},
    {"JrnAcn_SmTax", ob::kSum, 0, "Сумма налога", ob::kSumDecimals},
    {"JrnAcn_SmTmc", ob::kSum, 0, "Сумма ТМЦ", ob::kSumDecimals},
    {"JrnAcn_StorCd", ob::kText, 30, "Код склада"},
    {"JrnAcn_Stt", ob::kByte, 0, "Состояние"},
    {"JrnAcn_TTNDat", ob::kDate, 0, "Дата ТТН"},
    {"JrnAcn_TTNNmr", ob::kText, 30, "Номер ТТН"},
    {"JrnAcn_Type", ob::kByte, 0, "Тип движения"},
    {"JrnAcn_UD", ob::kText, 50, "Условия доставки"},
    {"JrnAcn_Val", ob::kByte, 0, "Валюта"},
    {"JrnAcn_ValCurDC", kRate, 0, "Курс валюты документа", kRateDecimals},
    {"JrnAcn_ValDC", ob::kByte, 0, "Валюта документа"},
    {"JrnAcn_VarDoc", ob::kByte, 0, "Вид документа"},
};

// The columns of the journal row that AddJournalAcn passes over because of their prefix. A new
// tmJrn_ column of the row must be named here too, or it ends up in neither dictionary.
constexpr const char* kJrnPayOwn[] = {"tmJrn_CntBBik", "tmJrn_CntBCSch", "tmJrn_CntBNm", "tmJrn_CntSch",
                                      "tmJrn_CntTel"};
// Several names resemble a column of the journal row but have storage of their own: filling
// JrnAcn_SmInc leaves tmJrn_SmInc as it was.
const FieldDefinition kJrnPayFields[] = {
    {"flJrn_PtnCd", ob::kText, 30, "Код контрагента в отборе"},
    {"flJrn_PtnGrp", ob::kText, 8, "Группа контрагентов в отборе"},
    {"flJrn_PtnGrpNm", ob::kText, 50, "Наименование группы в отборе"},
    {"flJrn_PtnNm", ob::kText, 50, "Контрагент в отборе"},
    {"skJrn_CdDoc", ob::kInt16, 0, "Код документа"},
    {"skJrn_Dat", ob::kDate, 0, "Дата"},
    {"skJrn_DocNmr", ob::kText, 30, "Номер документа"},
    {"skJrn_DocNmrE", ob::kText, 30, "Внешний номер документа"},
    {"tmJrn_Acc", ob::kText, 30, "Счет"},
    {"tmJrn_Bal", ob::kSum, 0, "Сальдо", ob::kSumDecimals},
    {"tmJrn_BalDtI", ob::kSum, 0, "Дебет на начало", ob::kSumDecimals},
    {"tmJrn_BalDtO", ob::kSum, 0, "Дебет на конец", ob::kSumDecimals},
    {"tmJrn_BalInc", ob::kSum, 0, "Сальдо входящее", ob::kSumDecimals},
    {"tmJrn_BalKtI", ob::kSum, 0, "Кредит на начало", ob::kSumDecimals},
    {"tmJrn_BalKtO", ob::kSum, 0, "Кредит на конец", ob::kSumDecimals},
    {"tmJrn_BalOut", ob::kSum, 0, "Сальдо исходящее", ob::kSumDecimals},
    {"tmJrn_CntCd", ob::kText, 30, "Код контрагента"},
    {"tmJrn_CntNm", ob::kText, 50, "Контрагент"},
    {"tmJrn_Docs", ob::kText, 255, "Документы"},
    {"tmJrn_KPNm", ob::kText, 50, "Наименование кода платежа"},
    {"tmJrn_NstLd", ob::kText, 50, "Настройка загрузки"},
    {"tmJrn_NstOpn", ob::kText, 50, "Настройка открытия"},
    {"tmJrn_ObrInc", ob::kSum, 0, "Оборот приход", ob::kSumDecimals},
    {"tmJrn_ObrOut", ob::kSum, 0, "Оборот расход", ob::kSumDecimals},
    {"tmJrn_Slesh", ob::kText, 1, "Разделитель"},
    {"tmJrn_SmInc", ob::kSum, 0, "Оплачено", ob::kSumDecimals},
    {"tmJrn_SmIncB", ob::kSum, 0, "Оплачено с начала", ob::kSumDecimals},
    {"tmJrn_SmOut", ob::kSum, 0, "Отгружено", ob::kSumDecimals},
    {"tmJrn_SmOutB", ob::kSum, 0, "Отгружено с начала", ob::kSumDecimals},
    {"tmJrn_SmPay", ob::kSum, 0, "Сумма оплаты", ob::kSumDecimals},
    {"tmJrn_SmR", ob::kSum, 0, "Сумма расхода", ob::kSumDecimals},
    {"tmJrn_SmSrv", ob::kSum, 0, "Сумма услуг", ob::kSumDecimals},
    {"tmJrn_SmTax", ob::kSum, 0, "Сумма налога", ob::kSumDecimals},
    {"tmJrn_SmTmc", ob::kSum, 0, "Сумма ТМЦ", ob::kSumDecimals},
    {"tmJrn_UDNm", ob::kText, 50, "Условия доставки"},
    {"tmJrn_VOplNm", ob::kText, 50, "Вид оплаты"},
};

// The fields made from definitions, with their storage, for the module's life.
class DefinedFields {
public:
    // Gives each definition a zeroed buffer and a field that points to it, in table order.
    explicit DefinedFields(std::span<const FieldDefinition> definitions) {
        // AddTo hands out addresses of these elements. They stay valid because nothing is added to
        // the vector once the constructor has ended.
        fields_.reserve(definitions.size());
        for (const FieldDefinition& definition : definitions) {
            // Types other than text get eight bytes whatever their width: a sum fills them, a byte
            // field uses the first one.
            const size_t bytes = definition.type == ob::kText ? TextBytes(definition.length) : sizeof(int64_t);
            // make_unique clears the array, so numbers start at 0 and texts empty. When storage_
            // grows, the owning pointers move but the buffers do not, so the address taken on the
            // next line stays good.
            storage_.push_back(std::make_unique<char[]>(bytes));
            fields_.push_back(DataField(definition.name, storage_.back().get(), definition.type, definition.length,
                                        definition.decimals, definition.caption));
        }
    }
    // Appends addresses and keeps the ownership, so this object has to outlive whatever uses the
    // list.
    void AddTo(std::vector<FdHead*>& entries) {
        for (MeroFD& field : fields_) entries.push_back(&field);
    }

private:
    // Owns the bytes that the elements of fields_ point to; the two vectors run in parallel, one
    // buffer for one field.
    std::vector<std::unique_ptr<char[]>> storage_;
    // Must not be resized or reordered after AddTo, which has given out the addresses of its
    // elements.
    std::vector<MeroFD> fields_;
};

// The entries follow the order of the names, not that of the fields. A name that matches no field
// adds nothing, so the names have to be spelled exactly as in the field array.
void AddNamed(std::vector<FdHead*>& entries, std::span<MeroFD> fields, std::span<const char* const> names) {
    for (const char* name : names)
        for (MeroFD& field : fields)
            if (std::string_view(field.name) == name) entries.push_back(&field);
}

// The JrnCnt fields that are JrnAcn_*; the others belong to the report dictionary.
void AddJournalAcn(std::vector<FdHead*>& entries) {
    // Takes 21 of the 26 columns, in the order of the table. The other five are those of
    // kJrnPayOwn.
    for (MeroFD& field : g_journalRowFields)
        if (std::string_view(field.name).starts_with("JrnAcn_")) entries.push_back(&field);
}

std::vector<FdHead*> JrnSqlEntries() {
    // Static because the returned list points into it; a local object would leave dangling
    // addresses on return.
    static DefinedFields fields(kJrnSqlFields);
    std::vector<FdHead*> entries;
    // The names cover all fourteen parameter fields, including site, user and firm, which are not
    // bound to the statements.
    AddNamed(entries, g_journalParamFields, kJrnSqlOwn);
    fields.AddTo(entries);
    return entries;
}

std::vector<FdHead*> JrnAcnEntries() {
    static DefinedFields fields(kJrnAcnFields);
    std::vector<FdHead*> entries;
    // The row's columns come first, then the totals, then the made fields.
    AddJournalAcn(entries);
    for (MeroFD& field : g_journalTotalFields) entries.push_back(&field);
    fields.AddTo(entries);
    // The table itself is an entry beside its own columns, so it can be reached by the name
    // JrnCnt.
    entries.push_back(&g_jrnCntTable);
    return entries;
}

std::vector<FdHead*> JrnPayEntries() {
    static DefinedFields fields(kJrnPayFields);
    std::vector<FdHead*> entries;
    AddNamed(entries, g_journalRowFields, kJrnPayOwn);
    fields.AddTo(entries);
    return entries;
}

}  // namespace

PIC* JournalSqlDictionary() {
    // The entry list is evaluated before the dictionary is constructed. Its static fields are
    // therefore complete first and, as statics are destroyed in reverse order, outlive the
    // dictionary at exit.
    static rt::Dictionary dictionary("_JRN_SQL", JrnSqlEntries());
    return dictionary.Chain();
}

PIC* JournalAcnDictionary() {
    // Being local to the function, the dictionary is made at the first call and not during static
    // initialisation, whose order between source files is not fixed; the entries come from globals
    // of another source file.
    static rt::Dictionary dictionary("_JRN_ACN", JrnAcnEntries());
    return dictionary.Chain();
}

PIC* JournalPayDictionary() {
    // Shares g_journalRowFields with "_JRN_ACN", but the two take different columns of it, so no
    // field stands in both lists.
    static rt::Dictionary dictionary("_JRN_PAY", JrnPayEntries());
    return dictionary.Chain();
}

}  // namespace velta::brasko
