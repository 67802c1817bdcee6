#include "payment_purpose.h"

#include "editor_state.h"
#include "form.h"
#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/abi/procs/gribal.h"
#include "velta/abi/procs/quentar.h"
#include "velta/controls.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

constexpr int kPurposes = 1;  // GRIBAL's dictionary of payment purposes

char g_text[TextBytes(500)];
MeroFD g_textField = ob::TextField("sRubFin_Nazn", nullptr, g_text);

// The dictionary hands an entry's text over in a text block of the module.
int64_t g_blockHandle;
MeroFD g_blockCell = ob::StoredField("NaznTxt_Handle", nullptr, &g_blockHandle, ob::kInt64);
constexpr FieldList g_blockList = FieldsOf(g_blockCell);
TableDescr g_block = ob::TableDefinition("NaznTxt_FIN", nullptr, kTableText, g_blockList, nullptr, nullptr);

rt::Proxy<decl::gribal::s_SprF_Read_> s_SprF_Read_;
rt::Proxy<decl::gribal::s_SprF_Select_> s_SprF_Select_;

// The dictionary's pick keeps a state of its own under task 210; the form puts it back as it was
// before the pick, whatever the pick stored there.
class KeepPickState {
public:
    KeepPickState() { LoadSave(0); }
    ~KeepPickState() { LoadSave(1); }
    KeepPickState(const KeepPickState&) = delete;
    KeepPickState& operator=(const KeepPickState&) = delete;

private:
    static constexpr uint32_t kPickTask = 210;
    static constexpr uint32_t kStateSize = 86;  // a task state's size, as the register's task 401 has
    void LoadSave(int save) {
        static rt::Proxy<decl::quentar::s_LoadSaveTaskStt_> s_LoadSaveTaskStt_;
        const SystemInfo* info = maltorn::s_GetDornInfo_();
        s_LoadSaveTaskStt_(save, 0, info != nullptr ? info->stateOwner : 0, kPickTask, state_, kStateSize);
    }
    uint8_t state_[kStateSize] = {};
};

// The block's text as one line of the field.
void TakeBlockText() {
    int64_t place = 0;
    const int64_t handle = rt::XBlockTextHandle(&g_block, &place);
    rt::s_MemoToLine(handle != 0 ? rt::XDocText(handle) : nullptr, g_text, sizeof g_text);
}

}  // namespace

MeroFD* PurposeTextField() { return &g_textField; }

const char* RfoPurposeText() { return g_text; }

void ReadRfoPurpose() {
    if (s_SprF_Read_(kPurposes, &ob::g_rubFin.nazn, 0, 0, 0, &g_block, 0, 0) != 0) {
        TakeBlockText();
        return;
    }
    ob::g_rubFin.nazn = 0;
    g_text[0] = '\0';
}

void ChooseRfoPurpose() {
    int picked = 0;
    {
        const KeepPickState keep;
        picked = s_SprF_Select_(kPurposes, &ob::g_rubFin.nazn, 0, 0, &g_block, 0, 0);
    }
    if (picked == 0) return;
    TakeBlockText();
    g_editor.modified = 1;
    rt::XRedrawCtl(nullptr, kPurposeControl);
}

void ClearRfoPurpose() {
    ob::g_rubFin.nazn = 0;
    g_text[0] = '\0';
    g_editor.modified = 1;
    rt::XRedrawCtl(nullptr, kPurposeControl);
}

void ReleaseRfoPurpose() { rt::XDeleteAll(&g_block); }

}  // namespace velta::brasko
