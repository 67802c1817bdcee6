/*
 * Keeps a user's stored state record for one task and lets a dialog change the journal word inside
 * it. The dialog loads the record on opening, offers the journals through a combo bound to that
 * word, and writes the record back on confirmation. PresetPaymentJournal reloads the same record,
 * so both paths overwrite the shared g_state.
 */
#include "journal_preset.h"

#include <cstddef>

#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/porvek6.h"
#include "velta/abi/procs/quentar.h"
#include "velta/controls.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"

namespace velta::brasko {
namespace {

namespace p6 = decl::porvek6;

constexpr uint32_t kTask = 301;
constexpr uint32_t kJournalCombo = 0x6000004;
constexpr int kCommandClear = 32;
constexpr uint16_t kNoJournal = 0xFFFF;  // cleared in the dialog
constexpr uint8_t kBankProcess = 6;
constexpr int16_t kPaymentDocCode = 1;

rt::FormFrame<> g_dialog("FIN\\wFinPrp");

// The user's state of the task: 7 bytes, the journal's word at byte 4.
struct TaskState {
    uint8_t head[4];
    int16_t journal;
    uint8_t tail;
};
static_assert(offsetof(TaskState, journal) == 4);
// sizeof would give 8, because the 2-byte alignment pads the record after the tail, so the 7 bytes
// are spelled out.
constexpr uint32_t kTaskStateSize = 7;
TaskState g_state;

char g_journalName[TextBytes(50)];
MeroFD g_journalNameField = obligations::TextField("sRubNstJrnNm", nullptr, g_journalName);

const int16_t g_docCode = kPaymentDocCode;
p6::JournalComboBlock g_comboBlock = {kBankProcess, &g_docCode, &g_state.journal, 1};

rt::Proxy<decl::quentar::s_LoadSaveTaskStt_> s_LoadSaveTaskStt_;
rt::Proxy<decl::kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
rt::Proxy<p6::s_JR_ProcCmb_> s_JR_ProcCmb_;

void LoadSaveState(int save) {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // Clearing first keeps an earlier load's values from lingering. A save sends the whole record,
    // so a load must come before it to keep the bytes around the journal.
    if (save == 0) g_state = {};
    s_LoadSaveTaskStt_(save, 2, info != nullptr ? info->user : 0, kTask, &g_state, kTaskStateSize);
}

void ClearJournal() {
    g_journalName[0] = '\0';
    g_state.journal = static_cast<int16_t>(kNoJournal);
}

}  // namespace

MeroFD* PresetJournalNameField() { return &g_journalNameField; }

int16_t PresetPaymentJournal() {
    LoadSaveState(0);
    // The word is signed, so the cleared mark reads back as -1; without the cast it would never
    // equal 65535.
    if (static_cast<uint16_t>(g_state.journal) == kNoJournal) return 0;
    return g_state.journal;
}

void RunRfoJournalDialog() {
    const CFormCallback callback(RfoJournalDlgProc);
    rt::XRunForm(&g_dialog, &callback, &rt::g_meroModule);
}

int RfoJournalDlgProc(int event, intptr_t) {
    switch (event) {
        case kEventOpened:
            LoadSaveState(0);
            f_cmbAddUsrCombo_(0, kJournalCombo, decl::kavune::AsComboProc(s_JR_ProcCmb_.Entry()), &g_comboBlock,
                              static_cast<int>(sizeof g_comboBlock));
            if (static_cast<uint16_t>(g_state.journal) == kNoJournal) ClearJournal();
            return 0;
        case kCommandClear:
            // The command clears only while the combo has the focus; elsewhere in the dialog it
            // does nothing.
            if (rt::XFocusCtl() != kJournalCombo) return 0;
            ClearJournal();
            rt::XRefreshForm(nullptr);
            return 0;
        case kEventEnterAlt:
        case kEventEnter:
        case kEventOk:
            LoadSaveState(1);
            rt::XEndForm(event);
            return 0;
        case kEventEsc:
            // Closes without saving; a changed journal stays in g_state until the next load
            // replaces it.
            rt::XEndForm(kEventEsc);
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::brasko
