/*
 * Ties the names used by scripts, reports and posting templates to the memory that holds the
 * values, and chains them into two dictionaries. A working field carries the address of its member
 * in g_working, so code assigns the member and the name shows the new value with no copying step.
 * "_RUBRU" joins these fields with chosen settings, while "_URO_PRFD" takes its entries ready
 * made. All of it is set up before main, in the order of definition.
 */
#include "dictionaries.h"

#include <cstring>
#include <vector>

#include "commitment_posting_fields.h"
#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/abi/utf8.h"
#include "velta/dictionaries.h"

namespace velta::savrel {

// Has to stay above g_rubRu: objects of one source file are constructed from top to bottom, and
// WorkingEntries already asks g_settings for its fields while g_rubRu is being built.
obligations::DocumentSettings g_settings;
WorkingValues g_working;

namespace {

namespace ob = obligations;
using ob::kByte;
using ob::kDate;
using ob::kInt16;
using ob::kInt32;
using ob::kInt8;
using ob::kSum;
using ob::StoredField;
using ob::TextField;

// The kind given must match the member's type, kInt16 for int16_t and kByte for uint8_t, since the
// field reaches the member through a bare address. A wider kind would run into the neighbouring
// member.
MeroFD g_workingFields[] = {
    StoredField("sRfoAnl_Paid", "Оплана анл. фин. об.", &g_working.rfoAnlPaid, kSum),
    StoredField("sRfoAnl_PaidI", "Оплана анл. фин. об. итоговая", &g_working.rfoAnlPaidTotal, kSum),
    StoredField("sRfoAnl_Rest", "Остаток анл. фин.об.", &g_working.rfoAnlRest, kSum),
    StoredField("sRfoAnl_RestI", "Остаток анл. фин.об. итоговая", &g_working.rfoAnlRestTotal, kSum),
    StoredField("sRfoAnl_SmI", "Сумма итоговая", &g_working.rfoAnlTotal, kSum),
    StoredField("sRubAnl_Paid", "Оплата", &g_working.rubAnlPaid, kSum),
    StoredField("sRubAnl_PaidI", "Оплата итоговая", &g_working.rubAnlPaidTotal, kSum),
    StoredField("sRubAnl_Rest", "Остаток оплаты", &g_working.rubAnlRest, kSum),
    StoredField("sRubAnl_RestI", "Остаток оплаты итоговый", &g_working.rubAnlRestTotal, kSum),
    StoredField("sRubAnl_SmI", "Сумма итоговая", &g_working.rubAnlTotal, kSum),
    TextField("sRub_CmbKEKCd", "Код КЕКВ", g_working.comboKekvCode),
    TextField("sRub_CmbKEKNm", "Наим КЕКВ", g_working.comboKekvName),
    StoredField("sRub_CmbKEKSm", "Сумма КЕКВ", &g_working.comboKekvSum, kSum),
    StoredField("sRub_FKEKNpp", "Номер фин обязательства", &g_working.obligationLine, kInt16),
    TextField("sRub_FinStt", "Статус", g_working.obligationState),
    TextField("sRub_JrnNm", "Журнал", g_working.journalName),
    TextField("sRubNstJrnNm", "Настройка журнала по умолчанию", g_working.defaultJournalName),
    StoredField("sRubNstRdAnlL", "Радиокнопка для типа создаваемой аналитики фин обязательств(локальная)",
                &g_working.localAnalyticsType, kByte),
    StoredField("tmCrd_PrwMode", "Режим автоматических проводок", &g_working.postingMode, kByte),
};

// The settings of "_RUBRU", in the order it lists them beside the working fields.
constexpr const char* kSettingNames[] = {
    "sRubCrossNum",     "sRubCtrlSumSmt", "sRubNstAvtDay", "sRubNstAvtDt",   "sRubNstCpyNaznPP", "sRubNstInsFnSh",
    "sRubNstInsPPNull", "sRubNstKEKVCd",  "sRubNstKEKVDt", "sRubNstN7DayLm", "sRubNstPtnSch",    "sRubNstRd",
    "sRubNstRdAnlS",    "sRubNstRdAnlT",  "sRubNstRdAvt",  "sRubNstRdCont",  "sRubNstRdDt",      "sRubNstRdNmr",
    "sRubNstRdNmrF",    "sRubNstRpFnSDc", "sRubNstShowNO"};

std::vector<FdHead*> WorkingEntries() {
    std::vector<FdHead*> entries;
    // Taken by reference, because the entry is the address of the array's own element; a copy
    // would be gone after the loop.
    for (MeroFD& field : g_workingFields) entries.push_back(&field);
    // A name that matches no setting adds nothing and raises no error, so a misspelt one simply
    // does not appear in the dictionary.
    for (const char* name : kSettingNames)
        for (MeroFD* const* setting = g_settings.Fields(); *setting != nullptr; ++setting)
            if (std::strcmp((*setting)->name, name) == 0) entries.push_back(*setting);
    return entries;
}

rt::Dictionary g_uroPrfd("_URO_PRFD", ob::CommitmentPostingEntries());
rt::Dictionary g_rubRu("_RUBRU", WorkingEntries());

}  // namespace

// Searches the working fields alone: sRubNstRd, a setting, gives null here although "_RUBRU" lists
// it.
MeroFD* WorkingField(const char* name) { return ob::FieldNamed(g_workingFields, name); }

// Stands below both dictionaries because Chain() needs them built.
PIC* const g_linkedDictionaries[] = {g_uroPrfd.Chain(), g_rubRu.Chain(), nullptr};

}  // namespace velta::savrel
