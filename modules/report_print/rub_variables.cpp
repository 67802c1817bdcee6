/*
 * Keeps the report variables in memory and gives the jobs typed ways to write them. One table
 * describes each variable; from it a single shared object builds the storage, the field
 * descriptors over that storage and the entry list for the dictionary. The setters find a field by
 * its RubVar index and write into its storage, which is also what the dictionary's entries point
 * at. A value therefore stays until it is overwritten or cleared, so a job must reset what the
 * next band should not repeat.
 */
#include "rub_variables.h"

#include <array>
#include <vector>

#include "velta/abi/procs/dezorav.h"
#include "velta/abi/utf8.h"
#include "velta/dictionaries.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::report_print {

namespace {

// Sums are kept as integers scaled by 10^6, so 12.5 is stored as 12500000.
constexpr uint8_t kSumDecimals = 6;

struct VarLayout {
    const char* name;
    uint32_t type;
    uint16_t length;  // characters of a text
    const char* caption;
};

// The length counts characters, not bytes; TextBytes later turns it into the storage size.
constexpr VarLayout TextVar(const char* name, uint16_t length, const char* caption) {
    return {name, kTypeText, length, caption};
}
constexpr VarLayout Of(const char* name, uint32_t type, const char* caption) { return {name, type, 0, caption}; }

// The rows must stand in the order of RubVar, because Var uses the enum value as the index. A new
// variable needs its row and its enumerator at the same position; a missing row would still
// compile and leave an empty last entry.
constexpr std::array<VarLayout, kRubVarCount> kVariables = {{
    TextVar("PRN_BNMFO", 12, "МФО банка"),
    TextVar("PRN_BNNM", 50, "Наименование банка"),
    TextVar("PRN_BNSCH", 30, "Номер счета в банке"),
    TextVar("PRN_CD", 100, "Номер документа"),
    Of("PRN_DATE", kTypeDate, "Дата документа"),
    Of("PRN_DAY", kTypeByteNumber, "Число реестра юр обязательств"),
    TextVar("PRN_DCCD", 100, "Номер финансового обязательства"),
    Of("PRN_DCDATE", kTypeDate, "Дата реестра финансового обязательства"),
    Of("PRN_DGTR", kTypeDate, "Срок действия договора"),
    Of("PRN_DTD", kTypeDate, "Срок действия (по)"),
    Of("PRN_DTDBG", kTypeDate, "Срок действия (c)"),
    TextVar("PRN_EGRPOY", 15, "ЕГРПОУ(ИНН) контрагента для юридического обязательства"),
    Of("PRN_FBRSTNMR", kTypeInt32, "Номер реестра фин.обязательства"),
    Of("PRN_FINNPP", kTypeInt16, "Номер фин. обязательства"),
    Of("PRN_ID", kTypeInt32, "ИД обязательства"),
    Of("PRN_IDF", kTypeInt32, "ИД фин. обязательства"),
    Of("PRN_IN", kTypeSum, "Поступление"),
    TextVar("PRN_ISM", 100, "Итоговая сумма по КЕКВ"),
    TextVar("PRN_KAGEG", 14, "ЕГРПОУ(ИНН) контрагента для финансового обязательства"),
    TextVar("PRN_KAGNM", 50, "Наименование контрагента для юридического обязательства"),
    TextVar("PRN_KAGNMFULL", 255, "Полное наименование контрагента для юридического обязательства"),
    TextVar("PRN_KEKVCD", 50, "Код КЕКВ"),
    Of("PRN_KEKVFOWP", kTypeSum, "Сумма предоплаты по КЕКВ финобязательства"),
    Of("PRN_KEKVOWP", kTypeSum, "Сумма предоплаты по КЕКВ юробязательства"),
    Of("PRN_KEKVPDT", kTypeDate, "Примечание (Дата)"),
    Of("PRN_KEKVRDT", kTypeDate, "Дата регистрации КЕКВ"),
    TextVar("PRN_KEKVRNUM", 15, "Номер регистрации КЕКВ"),
    TextVar("PRN_KEKVRZ", 70, "Разноска по шифрам КЕКВ"),
    Of("PRN_KEKVSM", kTypeSum, "Сумма КЕКВ"),
    TextVar("PRN_MONTH", 10, "Месяц реестра юр обязательств"),
    TextVar("PRN_NMOU", 50, "Наименование объекта учета для юридического обязательства"),
    Of("PRN_NPP", kTypeInt32, "Номер п/п КЕКВа в отчете"),
    TextVar("PRN_OTHER", 100, "Другие существенные условия"),
    TextVar("PRN_OUNM", 50, "Наименование объекта учета для финансового обязательства"),
    TextVar("PRN_OUSCH", 30, "Расчетный счет объекта учета"),
    Of("PRN_OUT", kTypeSum, "Отзыв"),
    TextVar("PRN_PREDM", 50, "Предмет обязательств"),
    TextVar("PRN_PRZOBN", 10, "Признаки ограничения обнародования"),
    TextVar("PRN_PRZPK", 2, nullptr),
    TextVar("PRN_PTNCD", 30, "Код контрагента для финансового обязательства"),
    TextVar("PRN_PTNNM", 50, "Наименование контрагента для финансового обязательства"),
    TextVar("PRN_PTNNMFULL", 255, "Полное наименование контрагента для финансового обязательства"),
    Of("PRN_RCDANL", kTypeInt64, "Rcd аналитической карточки"),
    Of("PRN_REGDAT", kTypeDate, "Дата документа фин. обязательства"),
    TextVar("PRN_REGNUM", 20, "Номер документа фин. обязательства"),
    Of("PRN_RGDOCDT", kTypeDate, "Дата регистрации документа фин.об."),
    Of("PRN_RPDATE", kTypeDate, "Дата реестра юридического обязательства"),
    Of("PRN_RPNPP", kTypeInt16, "Номер п|п юридического обязательства в финансовом"),
    Of("PRN_RTAF", kTypeSum, "Остаток на конец дня"),
    Of("PRN_RTBF", kTypeSum, "Остаток на начало дня"),
    Of("PRN_SM", kTypeSum, "Сумма документа"),
    Of("PRN_SMANL", kTypeSum, " Сумма по аналитической карточке"),
    Of("PRN_TOTAL", kTypeSum, "Итог по отчету"),
    Of("PRN_UBRSTNMR", kTypeInt32, "Номер реестра юр.обязательства"),
    Of("PRN_YEAR", kTypeInt16, "Год реестра юр обязательств (2000+)"),
}};

// The fields point into the storage buffers and the entries point at the fields, so the object
// must stay in place and its buffers must not be resized. A copy would still point into the
// original.
struct Variables {
    std::array<std::vector<char>, kRubVarCount> storage;
    std::array<MeroFD, kRubVarCount> fields;
    std::vector<FdHead*> entries;
    Variables() {
        for (size_t i = 0; i < kRubVarCount; ++i) {
            const VarLayout& variable = kVariables[i];
            // Anything but a text gets eight bytes, enough for the widest number in the table,
            // whatever its own width.
            storage[i].assign(variable.type == kTypeText ? TextBytes(variable.length) : sizeof(int64_t), '\0');
            // The buffer address is taken only after assign has allocated it.
            fields[i] = DataField(variable.name, storage[i].data(), variable.type, variable.length,
                                  variable.type == kTypeSum ? kSumDecimals : 0, variable.caption);
            entries.push_back(&fields[i]);
        }
    }
};

// Built once, on the first call from any accessor, so the order in which static objects are
// initialised does not matter.
Variables& AllVariables() {
    static Variables variables;
    return variables;
}

}  // namespace

MeroFD* Var(RubVar var) { return &AllVariables().fields[var]; }
// Made at its first use, which the module's frame makes while the library loads.
PIC* RubDictionary() {
    // The variables are complete before the dictionary is built from them, so at exit the
    // dictionary is destroyed first and its entries stay valid until then.
    static rt::Dictionary dictionary("_RUB_P", AllVariables().entries);
    return dictionary.Chain();
}

// The value is narrowed to the field's width without a range check: 300 put into the one-byte
// PRN_DAY would be stored as 44. Callers must pass a number that fits.
void Put(RubVar var, int64_t value) {
    MeroFD* field = Var(var);
    switch (field->type) {
        case kTypeByteNumber:
            *static_cast<uint8_t*>(field->storage) = static_cast<uint8_t>(value);
            break;
        case kTypeInt16:
        case kTypeDate:
            *static_cast<int16_t*>(field->storage) = static_cast<int16_t>(value);
            break;
        case kTypeInt32:
            *static_cast<int32_t*>(field->storage) = static_cast<int32_t>(value);
            break;
        // Serves 64-bit integers and sums. A sum must arrive already scaled, 12.5 as 12500000,
        // since nothing is multiplied here.
        default:
            *static_cast<int64_t*>(field->storage) = value;
    }
}

// A null text is written as an empty one, so callers may pass optional values directly.
void PutText(RubVar var, const char* text) {
    MeroFD* field = Var(var);
    rt::XStrCopy(static_cast<char*>(field->storage), text != nullptr ? text : "", field->length);
}

void PutField(RubVar var, const MeroFD* source) { rt::XFldAssign(Var(var), source); }

void Clear(RubVar var) { rt::XClearFld(Var(var)); }

void PutSum(RubVar var, const MeroFD* source) {
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    uint8_t national = info != nullptr ? info->nationalCurrency : 0;
    // The currency field lies over a local byte and serves this one call; the code is 0 when no
    // system information is available.
    MeroFD currency = DataField("PRN_VAL", &national, kTypeByteNumber);
    f_GetValSm_(&currency, Var(var), source);
}

// The pointer leads into the variable's own storage, so the next write to that variable changes
// the text it shows.
const char* Text(RubVar var) { return static_cast<const char*>(Var(var)->storage); }

}  // namespace velta::report_print
