#include "payment_purpose.h"

#include "editor_state.h"
#include "form.h"
#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/abi/procs/gribal.h"
#include "velta/controls.h"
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
    if (s_SprF_Select_(kPurposes, &ob::g_rubFin.nazn, 0, 0, &g_block, 0, 0) == 0) return;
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
