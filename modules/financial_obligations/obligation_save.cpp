#include "obligation_save.h"

#include "current_save.h"

#include "analytics_page.h"
#include "attachments_page.h"
#include "document_callback.h"
#include "editor_state.h"
#include "estimate_check.h"
#include "estimate_link.h"
#include "messages.h"
#include "module_settings.h"
#include "named_fields.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "open_for_scope.h"
#include "posting_params.h"
#include "statements.h"
#include "table_definition.h"
#include "user_fields.h"
#include "velta/dates.h"
#include "velta/error.h"
#include "velta/procs/maltorn.h"
#include "velta/saved_state.h"
#include "velta/site.h"
#include "velta/tables.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

constexpr Bilingual kAccountMismatch = {"Расчетный счет контрагента\\nне соответствует р/с в документе-основания!",
                                        "Розрахунковий рахунок контрагента\\nне відповідає р/р в документі-підставі!"};
constexpr Bilingual kNoCommitment = {
    "Не удалось прочитать юридическое обязательство финансового обязательства.\\nСохранение невозможно!",
    "Не вдалося прочитати юридичне зобов'язання фінансового зобов'язання.\\nЗбереження неможливе!"};
constexpr Bilingual kNotSaved = {"Ошибка записи в базу данных.\\nФинансовое обязательство не сохранено!",
                                 "Помилка запису до бази даних.\\nФінансове зобов'язання не збережено!"};

// What stopped a save.
enum class SaveStop { kNone, kCommitmentUnknown, kEstimate, kWriteFailed };

void SetNoteDate() {
    ob::RubFinRecord& f = ob::g_rubFin;
    if (f.date == 0) f.date = NoteDateFor(f.dt);
}

// A line not yet tied to a line of the legal commitment gets the commitment's line of its KEKV,
// when the commitment has one (tmKEKV is on its KEKV index).
void LinkCommitmentLine(ob::KekvLineRecord& line) {
    if (line.rkRcd != 0) return;
    TableDescr* commitmentLines = &ob::g_tmKekvTable;
    rt::ScopeRecBuf keep(commitmentLines);
    ob::g_commitmentKekv.kekRcd = line.kekRcd;
    if (rt::XFastGetKey(commitmentLines, __FILE_NAME__, __LINE__) != 0) line.rkRcd = ob::g_commitmentKekv.rcd;
}

// The lines of the obligation are written anew from TRubFKEK. A line whose number another
// obligation's line holds (a copy's source) gets a fresh one: saving never rewrites a line of
// another obligation.
bool ReplaceKekvLines() {
    TableDescr* stored = &ob::g_rubFkekTable;
    TableDescr* working = &ob::g_tRubFkekTable;
    ob::KekvLineRecord& line = ob::g_kekvLine;
    const ob::RubFinRecord& f = ob::g_rubFin;
    rt::ScopeState keepStored(stored);
    rt::ScopeState keepWorking(working);
    ob::OpenForScope commitmentOpen(&ob::g_tmKekvTable);
    rt::ScopeState keepCommitment(&ob::g_tmKekvTable);
    rt::XSelectIndex(&ob::g_tmKekvTable, 2);

    rt::XSelectIndex(stored, 2);
    line.finRcd = f.rcd;
    rt::XPart(stored, 1, __FILE_NAME__, __LINE__);
    rt::XDeleteAll(stored);
    // The count cannot tell a failed delete from an empty part; old lines left beside the new
    // ones would double the obligation.
    if (rt::YSize(stored) != 0) return false;
    rt::XSelectIndex(stored, 1);

    rt::XTop(working);
    while (rt::XNext(working) != 0) {
        line.finRcd = f.rcd;
        line.recRcd = f.recRcd;
        line.rcdOu = ob::g_rubRec.rcdOu;
        if (line.year == 0) line.year = g_named.registerYear;
        line.date = f.date;
        if (line.rcd != 0 && rt::XKeyExists(stored, 1) != 0) line.rcd = 0;
        LinkCommitmentLine(line);
        if (rt::XInsertRecord(stored) == 0) {
            rt::ErrorCallback report = VELTA_REPORT("_SaveDoc", 0);
            if (report) report(rt::g_moduleRecord.author, "Ошибка вставки записи в RubFKEK, функция _SaveDoc");
            return false;  // an obligation without one of its lines is not stored
        }
    }
    return true;
}

// The obligation's organisation and year come from its legal commitment and the register day.
bool CommitmentKnown() {
    PositionCommitment(ob::g_rubFin.recRcd);
    return rt::XHasRecord(&ob::g_rubRecTable) != 0 && ob::g_rubRec.rcd == ob::g_rubFin.recRcd &&
           ob::g_rubRec.rcdOu != 0 && g_named.registerYear != 0;
}

// The checks that guard the write read inside its transaction, taken before them, so another
// station's save either is seen whole or waits until this one has ended.
SaveStop WriteInTransaction(EstimateVerdict& estimate) {
    TableDescr* rubFin = &ob::g_rubFinTable;
    rt::TableTransaction transaction(rubFin);
    if (!transaction.IsOpen()) return SaveStop::kWriteFailed;
    if (!CommitmentKnown()) return SaveStop::kCommitmentUnknown;
    if (g_cargo.controlByEstimate != 0) {
        estimate = CheckRfoEstimate();
        if (estimate != EstimateVerdict::kAllowed) return SaveStop::kEstimate;
    }
    const bool written = RfoStored() ? rt::XUpdate(rubFin) != 0 : rt::XInsertRecord(rubFin) != 0;
    if (!written) return SaveStop::kWriteFailed;
    SaveRfoEstimateLink();
    if (!ReplaceKekvLines() || !SaveRfoAnl() || transaction.Commit() == 0) return SaveStop::kWriteFailed;
    return SaveStop::kNone;
}

}  // namespace

uint16_t NoteDateFor(uint16_t obligationDate) {
    if (g_cargo.autoNoteDate == 0) return 0;
    if (g_cargo.useFixedNoteDate == 0) return rt::XDateAdd(obligationDate, g_cargo.autoNoteDays);
    return obligationDate <= g_cargo.autoNoteFixedDate ? g_cargo.autoNoteFixedDate : uint16_t{0};
}

void WarnOnRfoAccountMismatch() {
    if (g_cargo.checkAccount != 0 && g_named.docPtnSch != 0 && g_named.docPtnSch != ob::g_rubFin.shtRcd)
        ShowWarning(kAccountMismatch);
}

bool SaveObligation() {
    ob::RubFinRecord& f = ob::g_rubFin;
    WarnOnRfoAccountMismatch();
    if (const SystemInfo* info = maltorn::s_GetDornInfo_()) f.cdUsr = static_cast<int32_t>(info->user);
    SetNoteDate();
    f.err = 0;
    f.cdDoc = ob::kObligationDocCode;

    EstimateVerdict estimate = EstimateVerdict::kAllowed;
    switch (WriteInTransaction(estimate)) {
        case SaveStop::kNone:
            f_SaveFinPrwExt_();
            SaveRfoAttachments();
            SaveRfoUserFields();
            g_editor.copyPending = 0;
            return true;
        case SaveStop::kCommitmentUnknown:
            ShowWarning(kNoCommitment);
            return false;
        case SaveStop::kEstimate:
            ShowEstimateRefusal(estimate);
            return false;
        case SaveStop::kWriteFailed:
            ShowWarning(kNotSaved);
            return false;
    }
    return false;
}

void NextRfoRegisterNumber() {
    static int32_t site, ouRcd, perOu;
    static int16_t year;
    static uint16_t perDate;
    static uint8_t across;
    static MeroFD siteField = ob::StoredField("tCdSte", nullptr, &site, ob::kInt32);
    static MeroFD ouField = ob::StoredField("tOuRcd", nullptr, &ouRcd, ob::kInt32);
    static MeroFD acrossField = ob::StoredField("tPrm", nullptr, &across, ob::kByte);
    static MeroFD yearField = ob::StoredField("sFinPrmYear", nullptr, &year, ob::kInt16);
    static MeroFD perOuField = ob::StoredField("sFinPrmOuRcd", nullptr, &perOu, ob::kInt32);
    static MeroFD perDateField = ob::StoredField("sFinPrmPerDat", nullptr, &perDate, ob::kDate);
    site = rt::XSiteKey();
    ob::RubFinRecord& f = ob::g_rubFin;
    const uint16_t date = f.dt;
    perDate = date;
    perOu = g_named.registerOuRcd;
    across = g_cargo.crossNumbering != 0 ? 1 : 0;
    year = g_named.registerYear;
    f.nmrR = 0;

    obligations::NamedQuery query(
        sql::kRegisterNumbers,
        {&yearField, &perOuField, &perDateField, &acrossField, NamedField("RubDOuRcd"), &siteField},
        {&ouField, &ob::g_rubFinDtField, &ob::g_rubFinNmrRField});
    int32_t number = 1;
    if (query.Run() && query.Last()) {
        const bool sameDay = f.dt == perDate && ouRcd == perOu && f.nmrR != 0;
        number = sameDay ? f.nmrR : f.nmrR + 1;
    }
    f.nmrR = number;
    f.dt = date;
}

}  // namespace velta::brasko
