/*
 * Loads the document settings from g_cargo into the fields of g_settings, lets a form edit them,
 * and saves them on OK or loads them again on any other ending. The handlers reach a setting by
 * its field name and work directly on that field's storage, so a change made by one is seen by the
 * next. The journal is the exception: the form works on a 16-bit copy, filled on opening and
 * written back on OK. The two repairs at the end are separate from the dialog and run one
 * statement each.
 */
#include "control_settings.h"

#include <cstring>

#include "named_query.h"
#include "register_fields.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/porvek6.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proxies.h"

namespace velta::ardelin {
namespace {

namespace ob = obligations;
namespace kavune = decl::kavune;

constexpr uint32_t kDocTypeCombo = 0x6000003;
constexpr uint32_t kJournalCombo = 0x6000004;
constexpr uint32_t kNoteByDays = 0x7000014;
constexpr uint32_t kNoteByDate = 0x7000015;
constexpr uint32_t kNoteDays = 0x6000014;
constexpr uint32_t kNoteDate = 0x6000015;
constexpr uint32_t kControlByKekv = 0x8000000;
constexpr uint32_t kControlByCards = 0x8000001;
constexpr uint32_t kAutoNoteDate = 0x8000002;
constexpr int kCommandClear = 32;
constexpr uint16_t kNoJournal = 0xFFFF;
constexpr uint8_t kJournalProcess = 6;
constexpr int kTypeComboKind = 3;
constexpr uint32_t kTypeComboItems = 0x90301;

rt::FormFrame<> g_form("FIN\\wRubPrp");

char g_journalName[TextBytes(50)];
MeroFD g_journalNameField = ob::TextField("sRubNstJrnNm", "Настройка журнала по умолчанию", g_journalName);
int16_t g_journal;  // the dialog's copy of sRub_DcJrnRcd
const int16_t g_journalFlag = 1;
// The block keeps the addresses of g_journalFlag and g_journal, so both have to outlive the combo
// and stand at file scope.
decl::porvek6::JournalComboBlock g_journalBlock = {kJournalProcess, &g_journalFlag, &g_journal, 1};

// Walks the null-terminated field list and compares names exactly; a name that is not in the list
// gives null.
MeroFD* Setting(const char* name) {
    for (MeroFD* const* field = g_settings.Fields(); *field != nullptr; ++field)
        if (std::strcmp((*field)->name, name) == 0) return *field;
    return nullptr;
}
// The name must be in the settings list and T must match the width of the field's storage, because
// the pointer is cast without a check.
template <class T>
T& SettingValue(const char* name) {
    return *static_cast<T*>(Setting(name)->storage);
}

void FillCombos() {
    static rt::Proxy<kavune::s_Cmb_AddItem_> s_Cmb_AddItem_;
    static rt::Proxy<kavune::s_Cmb_ReadItemID_> s_Cmb_ReadItemID_;
    static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<decl::porvek6::s_JR_ProcCmb_> s_JR_ProcCmb_;
    // 49 words make the 196 bytes asserted below; the words after the first two are zero.
    uint32_t items[49] = {0, kTypeComboItems};
    static_assert(sizeof items == 196);
    s_Cmb_AddItem_(0, kDocTypeCombo, kTypeComboKind, reinterpret_cast<const char*>(items), Setting("sRub_DcTpNum"), 0);
    s_Cmb_ReadItemID_(kDocTypeCombo, 1);
    // The copy is filled before the journal combo is attached, because the block handed over there
    // points to it.
    g_journal = static_cast<int16_t>(SettingValue<int32_t>("sRub_DcJrnRcd"));
    f_cmbAddUsrCombo_(0, kJournalCombo, kavune::AsComboProc(s_JR_ProcCmb_.Entry()), &g_journalBlock,
                      static_cast<int>(sizeof g_journalBlock));
    // The cast matters: 65535 in the setting becomes -1 in the 16-bit copy, and without the cast
    // -1 would never equal 0xFFFF.
    if (static_cast<uint16_t>(g_journal) == kNoJournal) {
        g_journalName[0] = '\0';
    } else {
        s_Cmb_ReadItemID_(kJournalCombo, 1);
    }
}

// The payment control keeps one of its two ways on: turning one off turns the other on.
void ControlChanged(uint32_t control) {
    // The box only informs: its answer is not used and the change goes ahead.
    if (control == kControlByKekv || control == kControlByCards)
        rt::XMessBoxStr("Внимание!",
                        "Не рекомендуется изменять настройку контроля! \\nЭто может привести к изменению суммы "
                        "оплаты по заведенным раннее документам",
                        0, 0);
    // The byte is tested after the change. If switching KEKV control leaves 0, it becomes 2; if
    // switching card control leaves 0, it becomes 1. The opposite control is then refreshed, since
    // its state may have changed without being touched.
    uint8_t& control_ = SettingValue<uint8_t>("sRubNstRdCont");
    switch (control) {
        case kNoteByDays:
        case kNoteByDate:
        case kAutoNoteDate:
            EnableControlSettings();
            break;
        case kControlByKekv:
            if (control_ == 0) control_ = 2;
            rt::XRefreshCtl(nullptr, kControlByCards);
            break;
        case kControlByCards:
            if (control_ == 0) control_ = 1;
            rt::XRefreshCtl(nullptr, kControlByKekv);
            break;
        default:
            break;
    }
}

// The query is run and destroyed before this returns, so the parameter fields may point to locals
// of the caller.
void RunRepair(const ob::Statement& statement, std::initializer_list<MeroFD*> params) {
    ob::NamedQuery query(statement, params, {});
    query.Run();
}

}  // namespace

MeroFD* ControlJournalNameField() { return &g_journalNameField; }

// With the automatic date off, all four controls are disabled. With it on, both choices are
// enabled but just one input: the date when sRubNstKEKVDt is nonzero, the days when it is 0.
void EnableControlSettings() {
    const bool automatic = SettingValue<uint8_t>("sRubNstRdAvt") != 0;
    const bool byDate = SettingValue<uint8_t>("sRubNstKEKVDt") != 0;
    XEnableCtlFlag(nullptr, kNoteByDays, automatic);
    XEnableCtlFlag(nullptr, kNoteDays, automatic && !byDate);
    XEnableCtlFlag(nullptr, kNoteByDate, automatic);
    XEnableCtlFlag(nullptr, kNoteDate, automatic && byDate);
}

int ControlSettingsProc(int event, intptr_t argument) {
    switch (event) {
        case kEventEsc:
            rt::XEndForm(kEventEsc);
            break;
        case kCommandClear:
            // The clear command acts on the journal alone, and only while its combo has the focus.
            if (rt::XFocusCtl() != kJournalCombo) break;
            g_journal = static_cast<int16_t>(kNoJournal);
            g_journalName[0] = '\0';
            rt::XRefreshForm(nullptr);
            break;
        case kEventOpened:
            FillCombos();
            EnableControlSettings();
            break;
        case kEventFieldChanged:
            ControlChanged(static_cast<uint32_t>(argument));
            break;
        case kEventOk:
            // Widening through uint16_t keeps the number unsigned: 40000 is held as -25536 in the
            // copy and is stored as 40000 again, and a cleared journal is stored as 65535.
            SettingValue<int32_t>("sRub_DcJrnRcd") = static_cast<uint16_t>(g_journal);
            rt::XEndForm(kEventOk);
            break;
        default:
            break;
    }
    return 0;
}

int RunControlSettings() {
    g_settings.Load(g_cargo);
    const CFormCallback callback(&ControlSettingsProc);
    if (rt::XRunForm(&g_form, &callback, &rt::g_meroModule) != kEventOk) {
        // The dialog may already have changed the settings in memory, so they are loaded again to
        // drop those edits.
        g_settings.Load(g_cargo);
        return 0;
    }
    return g_settings.Save(g_cargo);
}

void RefreshRubFinPartners() { RunRepair(sql::kRefreshPartners, {}); }

void RepairRubFinDates() {
    uint16_t none = 0;
    uint16_t minimum = 308;
    MeroFD noneField = ob::StoredField("tDtNull", nullptr, &none, ob::kDate);
    MeroFD minimumField = ob::StoredField("tDtMin", nullptr, &minimum, ob::kDate);
    RunRepair(sql::kRepairNoteDates, {&noneField, &minimumField});
}

}  // namespace velta::ardelin
