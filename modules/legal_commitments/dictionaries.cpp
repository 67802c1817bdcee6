#include "dictionaries.h"

#include <cstring>
#include <vector>

#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/abi/utf8.h"
#include "velta/dictionaries.h"

namespace velta::savrel {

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

// The commitment as the posting templates see it; the postings fill it, with the organisation's
// accounts.
struct PostingValues {
    int16_t cdDoc;
    char dcCd[TextBytes(100)];
    uint16_t dcDate;
    int32_t dcRcd;
    int64_t dcSm;
    uint8_t dcTpNum;
    int32_t dRcd;
    uint16_t dtD;
    uint16_t dtDBg;
    uint16_t dtRub;
    uint8_t flgCls;
    int32_t grp;
    uint8_t grpHd;
    char kAgEg[TextBytes(15)];
    char kAgNm[TextBytes(50)];
    int32_t kAgRcd;
    int32_t opRcd;
    char other[TextBytes(100)];
    char predm[TextBytes(50)];
    int32_t rcd;
    int16_t rcdOu;
    uint8_t vc;
    char sch[TextBytes(50)];
    char schZbl[TextBytes(50)];
} g_posting;

// The result fields of "pRubRec", in the order of its columns.
MeroFD g_postingFields[] = {
    StoredField("UROB_CDDOC", "Код документа проводки", &g_posting.cdDoc, kInt16),
    TextField("UROB_DCCD", "Код документа-основания", g_posting.dcCd),
    StoredField("UROB_DCDATE", "Дата документа-основания юр обязательства", &g_posting.dcDate, kDate),
    StoredField("UROB_DCRCD", "ИД документа-основания юр обязательства", &g_posting.dcRcd, kInt32),
    StoredField("UROB_DCSM", "Сумма документа-основания юр обязательства", &g_posting.dcSm, kSum),
    StoredField("UROB_DCTPNum", "Номер типа документа-основания юр обязательства", &g_posting.dcTpNum, kByte),
    StoredField("UROB_DRCD", "Ид дня-владельца юр обязательства", &g_posting.dRcd, kInt32),
    StoredField("UROB_DTD", "Срок действия (по)", &g_posting.dtD, kDate),
    StoredField("UROB_DTDBG", "Срок действия (c)", &g_posting.dtDBg, kDate),
    StoredField("UROB_DTRUB", "Дата юр обязательства", &g_posting.dtRub, kDate),
    StoredField("UROB_FLGCLS", "Флаг закрытости юр обязательства", &g_posting.flgCls, kByte),
    StoredField("UROB_GRP", "Признак объединения в группу", &g_posting.grp, kInt32),
    StoredField("UROB_GRPHD", "Объединяющее обяз-во", &g_posting.grpHd, kByte),
    TextField("UROB_KAGEG", "ЕГРПОУ контрагента", g_posting.kAgEg),
    TextField("UROB_KAGNm", "Наименование кагента юр обязательства", g_posting.kAgNm),
    StoredField("UROB_KAGRCd", "Ид контрагента юр обязательства", &g_posting.kAgRcd, kInt32),
    StoredField("UROB_OPRCD", "Ид операции по договору", &g_posting.opRcd, kInt32),
    TextField("UROB_OTHER", "Другие существенные условия юр обязательства", g_posting.other),
    TextField("UROB_PREDM", "Предмет обязательств", g_posting.predm),
    StoredField("UROB_RCD", "Ид записи", &g_posting.rcd, kInt32),
    StoredField("UROB_RCDOU", "Объект учета", &g_posting.rcdOu, kInt16),
    StoredField("UROB_VC", "Маска флагов юр обязательсвта", &g_posting.vc, kByte),
};
MeroFD g_schField = TextField("SCH", "Счет обязательств организации", g_posting.sch);
MeroFD g_schZblField = TextField("SCH_ZBL", "Счет задолженности организации", g_posting.schZbl);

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

std::vector<FdHead*> PostingEntries() {
    std::vector<FdHead*> entries;
    for (MeroFD& field : g_postingFields) entries.push_back(&field);
    entries.push_back(&g_schField);
    entries.push_back(&g_schZblField);
    return entries;
}

std::vector<FdHead*> WorkingEntries() {
    std::vector<FdHead*> entries;
    for (MeroFD& field : g_workingFields) entries.push_back(&field);
    for (const char* name : kSettingNames)
        for (MeroFD* const* setting = g_settings.Fields(); *setting != nullptr; ++setting)
            if (std::strcmp((*setting)->name, name) == 0) entries.push_back(*setting);
    return entries;
}

rt::Dictionary g_uroPrfd("_URO_PRFD", PostingEntries());
rt::Dictionary g_rubRu("_RUBRU", WorkingEntries());

}  // namespace

MeroFD* WorkingField(const char* name) { return ob::FieldNamed(g_workingFields, name); }

PostingDictionary PostingFields() { return {g_postingFields, &g_schField, &g_schZblField}; }

PIC* const g_linkedDictionaries[] = {g_uroPrfd.Chain(), g_rubRu.Chain(), nullptr};

}  // namespace velta::savrel
