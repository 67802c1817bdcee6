/*
 * Asks for the object, date and number of a bank statement, has the flow documents formed and
 * reports the outcome; deleting them is started from here too. FormBankStatements loads the
 * distribution into g_distr and runs the form, whose handler fills g_statement from it. On OK the
 * values are copied into a StatementChoice for KshDistrMakeStatements. The paying and receiving
 * fields exclude each other, and their record numbers, not the names shown, decide the direction.
 */
#include "distribution_bank_form.h"

#include <string>

#include "distribution_bank.h"
#include "distribution_store.h"
#include "lookups.h"
#include "network_tables.h"
#include "table_definition.h"
#include "velta/abi/procs/kavune.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/site.h"
#include "velta/source_file.h"
#include "velta/text.h"

namespace velta::network {

namespace {

using obligations::kDate;
using obligations::kInt16;
using obligations::StoredField;
using obligations::TextField;

enum Control : uint32_t {
    kPayingControl = 0x6000001,
    kDateControl = 0x6000002,
    kReceivingControl = 0x6000004,
};
constexpr int kOpenList = 317;
constexpr int kClearField = 32;
constexpr int kRefreshWindow = 351;

// sDistrExtCombo with OuRcd, sDistrExtCombo2 with OuRcd2 and CrtSchSch, sDistrExtDtBeg, sDistrExtNm.
struct StatementValues {
    char paying[TextBytes(255)];
    int16_t payingRecord;
    char receiving[TextBytes(255)];
    int16_t receivingRecord;
    char account[TextBytes(30)];
    uint16_t date;
    char number[TextBytes(255)];
};
// The form's fields point into this one object, so it is changed in place. Its values have to last
// until FormBankStatements reads them after the form has ended.
StatementValues g_statement;
MeroFD g_statementFields[] = {
    TextField("sDistrExtCombo", nullptr, g_statement.paying),
    StoredField("OuRcd", nullptr, &g_statement.payingRecord, kInt16),
    TextField("sDistrExtCombo2", nullptr, g_statement.receiving),
    StoredField("OuRcd2", nullptr, &g_statement.receivingRecord, kInt16),
    TextField("CrtSchSch", nullptr, g_statement.account),
    StoredField("sDistrExtDtBeg", nullptr, &g_statement.date, kDate),
    TextField("sDistrExtNm", nullptr, g_statement.number),
};

rt::FormFrame<> g_form("KSH\\wKshDistrExt");

bool Ukrainian() { return rt::XSystemInfo().language == kLanguageUkrainian; }

void Show(const char* russian, const char* ukrainian) {
    rt::XMessBoxStr(Ukrainian() ? "Увага" : "Внимание!", "%s", 0, 0, Ukrainian() ? ukrainian : russian);
}

void Redraw(uint32_t control) {
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->RedrawControl(nullptr, control);
}

// Text and record number are cleared together, because a record left behind an empty field would
// still pass Confirm and decide the direction. Any control other than the paying one is treated as
// the receiving one, so callers check IsObjectField first.
void Clear(uint32_t control) {
    if (control == kPayingControl) {
        g_statement.paying[0] = '\0';
        g_statement.payingRecord = 0;
    } else {
        g_statement.receiving[0] = '\0';
        g_statement.receivingRecord = 0;
        g_statement.account[0] = '\0';
    }
    Redraw(control);
}

// The objects of the field's kind; a picked one clears the other field.
void Choose(uint32_t control) {
    static rt::Proxy<decl::kavune::s_Cmb_CCBox_> s_Cmb_CCBox_;
    const bool receiving = control == kReceivingControl;
    const std::vector<StatementObject> objects = StatementObjects(g_distr.rcd, receiving);
    std::vector<const char*> items;
    // The items point into the names held by objects, which therefore must not change while the
    // list is open.
    for (const StatementObject& object : objects) items.push_back(object.name.c_str());
    const int picked = s_Cmb_CCBox_(control, items.data(), static_cast<int>(items.size()), 0);
    // A list closed without a valid choice, or one with no objects, leaves both fields as they
    // were.
    if (picked < 0 || picked >= static_cast<int>(objects.size())) return;
    const StatementObject& object = objects[static_cast<size_t>(picked)];
    // Done once the pick is known to be valid. If paying record 4 was set and a receiving object
    // is picked, the paying record becomes 0, and KshDistrMakeStatements reads that 0 as a
    // receiving run.
    Clear(receiving ? kPayingControl : kReceivingControl);
    if (receiving) {
        rt::XStrCopy(g_statement.receiving, object.name.c_str(), 255);
        g_statement.receivingRecord = object.record;
        rt::XStrCopy(g_statement.account, object.account.c_str(), 30);
    } else {
        rt::XStrCopy(g_statement.paying, object.name.c_str(), 255);
        g_statement.payingRecord = object.record;
    }
    Redraw(control);
}

void Refuse(uint32_t control, const char* text) {
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(nullptr, control, VELTA_SOURCE_FILE, __LINE__);
    rt::XMessBoxStr("Внимание!", "%s", 0, 0, text);
}

// The answer is 1 on each path, because the event is dealt with either way. A refused value
// returns before XEndForm, so the form stays open with the focus on the field to fill. The number
// is not checked and may be empty.
int Confirm() {
    if (g_statement.payingRecord == 0 && g_statement.receivingRecord == 0) {
        Refuse(kPayingControl, "Укажите обект учета");
        return 1;
    }
    if (g_statement.date == 0) {
        Refuse(kDateControl, "Укажите дату выписки");
        return 1;
    }
    rt::XEndForm(kEventOk);
    return 1;
}

bool IsObjectField(uint32_t control) { return control == kPayingControl || control == kReceivingControl; }

}  // namespace

int KshDistrExtProc(int event, intptr_t) {
    switch (event) {
        case kEventOpened:
            // Values of an earlier run are dropped first, then the distribution's own date and
            // number are offered as defaults for the user to change.
            g_statement = {};
            g_statement.date = g_distr.dt;
            rt::XStrCopy(g_statement.number, g_distr.num, 255);
            return 0;
        case kOpenList:
            // The command acts on the field in focus; from the date or number field the answer is
            // 0 and nothing is changed here.
            if (!IsObjectField(rt::XFocusCtl())) return 0;
            Choose(rt::XFocusCtl());
            return 1;
        case kClearField:
            if (!IsObjectField(rt::XFocusCtl())) return 0;
            Clear(rt::XFocusCtl());
            return 1;
        case kEventOk:
            return Confirm();
        case kEventCancel:
        case kEventEsc:
            rt::XEndForm(kEventCancel);
            return 1;
        default:
            return 0;
    }
}

// Hands out the addresses of the static field descriptions themselves, so whoever holds the
// entries works on g_statement directly.
std::vector<FdHead*> DistrStatementFields() {
    std::vector<FdHead*> entries;
    for (MeroFD& field : g_statementFields) entries.push_back(&field);
    return entries;
}

void FormBankStatements(int32_t distribution) {
    // Zero is tested first, so nothing is loaded when no record is selected. A successful load
    // fills g_distr, on which the form's defaults, the object lists and the purpose text depend.
    if (distribution == 0 || !LoadDistribution(distribution)) {
        Show("Не выбрана запись", "Не обрана запис");
        return;
    }
    const CFormCallback callback(&KshDistrExtProc);
    if (rt::XRunForm(&g_form, &callback, &rt::g_meroModule) == kEventOk) {
        const StatementChoice choice{g_statement.payingRecord, g_statement.receivingRecord, g_statement.account,
                                     g_statement.date, g_statement.number};
        // One formed document is enough for the success message, even if other rows were passed
        // over or failed.
        if (KshDistrMakeStatements(distribution, choice) != 0)
            Show("Выписка сформирована успешно", "Виписка сформована успішно");
        else
            Show("Выписка не сформирована", "Виписка не сформована");
    }
    // Posted after a cancelled form as well; the early return above, with nothing loaded, is the
    // one path without it.
    rt::XPostCmd(kRefreshWindow);
}

void DeleteBankStatements(int32_t distribution) {
    if (distribution == 0 || !LoadDistribution(distribution)) {
        Show("Не выбрана запись", "Не обрана запис");
        return;
    }
    int partial = 0;
    const int deleted = KshDistrDeleteStatements(distribution, &partial);
    // Tested before deleted, since both can be 1: with three links of which one is refused, two
    // documents are gone and the user still has to learn about the third.
    if (partial != 0)
        Show("Выписка удалена частично. Есть проведенные в Главную книгу операции.",
             "Виписка видалена частково. Є проведені в Головну книгу операції");
    else if (deleted != 0)
        Show("Виписка изъята успешно", "Виписка вилучено успішно");
    else
        Show("Выписка отсутствует", "Виписка відсутня");
    rt::XPostCmd(kRefreshWindow);
}

}  // namespace velta::network
