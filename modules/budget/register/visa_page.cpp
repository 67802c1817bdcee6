/*
 * Shows a budget's visas as an outline and writes the user's marks and notes. Opening creates the
 * outline driver, and showing the page reads the visas and roles, feeds them to the tree and
 * displays it. The driver then calls back through a plain function and a global page pointer into
 * the tree. The tree and the node map share their ids, which is how the current row leads to its
 * visa. Changes go to the table in a transaction first and reach the node map only after the
 * commit.
 */
#include "visa_page.h"

#include <map>

#include "form_runs.h"
#include "velta/abi/procs/kavune.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "visa_note_dialog.h"
#include "visa_store.h"
#include "visa_tables.h"
#include "window_variables.h"
#include "write_failure.h"

namespace velta::budget {

namespace {

namespace kavune = decl::kavune;

constexpr char kOutlineBase[] = "BdjVisa";
constexpr int kToggle = 32;
constexpr int kEditNote = 318;

// The page whose outline the window library asks: one visa page is open at a time.
CSelvanVisaAdv* g_outlinePage = nullptr;

// The driver gets a plain function, so the page has to come from the global; once no page is
// registered the answer is 0.
int VisaOutlineProc(int code, kavune::OutlineNode* node) {
    return g_outlinePage != nullptr ? g_outlinePage->ProcessMessage(code, node) : 0;
}

int32_t CurrentUser() { return static_cast<int32_t>(rt::XSystemInfo().user); }

}  // namespace

CSelvanVisaAdv::CSelvanVisaAdv(int32_t structure, int32_t budget, uint32_t outlineControl, uint32_t holderControl,
                               uint32_t noteControl, uint8_t editable, const char* form)
    : MeroBFrame(form, &rt::g_meroModule),
      structure_(structure),
      budget_(budget),
      outlineControl_(outlineControl),
      holderControl_(holderControl),
      noteControl_(noteControl),
      editable_(editable) {}

CSelvanVisaAdv::~CSelvanVisaAdv() {
    // Only the page still registered clears the pointer, so destroying an earlier page does not
    // cut off a later one.
    if (g_outlinePage == this) g_outlinePage = nullptr;
}

int32_t CSelvanVisaAdv::ProcessMessage(int32_t code, kavune::OutlineNode* message) {
    return tree_.ProcessMessage(code, message);
}

void CSelvanVisaAdv::ReadVisa() {
    ReadVisaNodes(structure_, budget_, nodes_);
    ReadUserRoles(CurrentUser(), roles_);
}

void CSelvanVisaAdv::LoadTree() {
    for (const auto& [id, node] : nodes_) tree_.AddNode({node.id, node.parent, 1, node.code, node.name});
    tree_.SetKeyMode(0);
    tree_.Open();
}

const TVisaNode* CSelvanVisaAdv::CurrentVisa() const {
    const FT::OutlineRecord* current = tree_.CurrentNode();
    if (current == nullptr) return nullptr;
    const auto found = nodes_.find(current->rcd);
    return found != nodes_.end() ? &found->second : nullptr;
}

void CSelvanVisaAdv::CreateOutline() {
    static rt::Proxy<kavune::s_Otl_Create_> s_Otl_Create_;
    // Registered before the driver is created, so that a call made during the creation would
    // already find the page.
    g_outlinePage = this;
    outline_ = s_Otl_Create_(kOutlineBase, VisaOutlineProc, 0, outlineControl_, this, rt::g_meroModule);
}

void CSelvanVisaAdv::ReloadOutline() {
    static rt::Proxy<kavune::s_Otl_Show_> s_Otl_Show_;
    // The handle is null before the opening and after the closing, when there is nothing to show.
    if (outline_ != nullptr) s_Otl_Show_(outline_);
}

void CSelvanVisaAdv::NotSaved() {
    obligations::TellNotSaved();
    ReloadOutline();
}

void CSelvanVisaAdv::ShowRow() {
    static rt::Proxy<kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    std::string text;
    if (const TVisaNode* node = CurrentVisa(); node != nullptr) {
        const TVisaInfo& visa = node->info;
        g_bdjChk = editable_ != 0 ? visa.visa : 0;
        int style = 0;
        if (visa.isRole != 0 && visa.roleUsrPresent == 0)
            style = kEmptyRoleStyle;
        else if (VisaBelongsTo(visa, CurrentUser(), roles_))
            style = kOwnVisaStyle;
        s_SetRecordStyle_(0, outlineControl_, style);
        text = visa.code.empty() ? visa.code : visa.code + ".";
        addInf_.SetStr(visa.note.c_str());
    } else {
        addInf_.SetStr("");
    }
    if (const FT::OutlineRecord* current = tree_.CurrentNode(); current != nullptr) {
        treeCode_.SetStr(current->code.c_str());
        fio_.SetStr(current->name.c_str());
    }
    // Reads the name back from fio_, so it has to follow the assignments above. For visa code "A1"
    // and role "Cashier", which is both code and name of its node, the result is
    // "A1.Cashier(Cashier)"; an empty visa code adds no point.
    fio_.SetStr((text + fio_.ValueStr() + "(" + treeCode_.ValueStr() + ")").c_str());
}

void CSelvanVisaAdv::EditNote() {
    const TVisaNode* node = CurrentVisa();
    if (node == nullptr) return;
    // A budget not saved yet has no number to keep marks under.
    if (budget_ == 0) {
        ReloadOutline();
        return;
    }
    CSelvanUVisa dialog(kVisaNoteForm);
    dialog.SetVisaCode(node->info.code);
    dialog.SetNote(node->info.note);
    if (XRunFormByMode(&dialog, 1) != kEventOk) return;
    // The form of the note that goes to the table is also the one kept in the node, so the page
    // shows what was written.
    const std::string note = StoredVisaNote(dialog.Note());
    rt::TableTransaction transaction(&g_bdjVisaMarksTable);
    if (!transaction.IsOpen() || !WriteVisaNote(budget_, node->info.rcd, note) || transaction.Commit() != 1) {
        NotSaved();
        return;
    }
    // Reached only after the commit, so a failed write leaves the old note on the page.
    nodes_[node->id].info.note = note;
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->RefreshControl(this, outlineControl_);
}

bool CSelvanVisaAdv::WithStoredMarks(VisaNodeMap& nodes) const {
    std::map<int32_t, VisaMark> marks;
    // A failed read returns before any node is touched.
    if (!ReadVisaMarks(budget_, marks)) return false;
    for (auto& [id, node] : nodes) {
        const auto mark = marks.find(node.info.rcd);
        // A visa without a mark row is reset to unset with an empty note, so a mark removed since
        // the page was read does not survive in the nodes.
        node.info.visa = mark != marks.end() ? mark->second.visa : 0;
        node.info.note = mark != marks.end() ? mark->second.note : std::string();
    }
    return true;
}

bool CSelvanVisaAdv::WriteToggle(const TVisaNode& node) {
    // The marks are judged as the table holds them inside the write: another station's visa set since
    // the page opened counts, and no two stations add a row for one visa.
    rt::TableTransaction transaction(&g_bdjVisaMarksTable);
    // The work is done on a copy, so a refusal or a failed write leaves the page's nodes as they
    // were.
    VisaNodeMap stored = nodes_;
    if (!transaction.IsOpen() || !WithStoredMarks(stored)) {
        NotSaved();
        return false;
    }
    if (!VisaChainAllows(stored, node.id)) return false;
    // The new value is the opposite of the mark the page shows, not of the one just read: a visa
    // shown as unset is written as 1 even if the table already has it set.
    const uint8_t value = node.info.visa != 0 ? 0 : 1;
    if (!WriteVisaMark(budget_, node.info.rcd, value) || transaction.Commit() != 1) {
        NotSaved();
        return false;
    }
    stored[node.id].info.visa = value;
    // The node parameter refers into nodes_, which this replaces, so it must not be used past this
    // point. The page also takes over the other marks and notes just read.
    nodes_ = std::move(stored);
    return true;
}

void CSelvanVisaAdv::ToggleVisa() {
    const TVisaNode* node = CurrentVisa();
    if (node != nullptr && budget_ != 0 && VisaBelongsTo(node->info, CurrentUser(), roles_)) WriteToggle(*node);
    // Runs whether or not the toggle was written, so after a refused change the outline is drawn
    // again from the nodes.
    ReloadOutline();
}

int CSelvanVisaAdv::OnEvent(int event, intptr_t argument) {
    static rt::Proxy<kavune::s_Otl_Destroy_> s_Otl_Destroy_;
    // For the row style, note and toggle events the argument is the number of the control
    // concerned.
    const auto control = static_cast<uint32_t>(argument);
    switch (event) {
        case kEventOpened:
            CreateOutline();
            break;
        case kEventShown:
            // The order matters: the tree is filled from the nodes read here, and the outline is
            // shown from the tree.
            ReadVisa();
            LoadTree();
            ReloadOutline();
            break;
        case kEventClosing:
            tree_.Close();
            if (outline_ != nullptr) s_Otl_Destroy_(outline_);
            outline_ = nullptr;
            // Cleared after the driver is destroyed, so calls during the destruction would still
            // reach the page and later ones get 0.
            if (g_outlinePage == this) g_outlinePage = nullptr;
            break;
        case kEventBind:
            IMeroWindow_SetCtlData(this, holderControl_, fio_.GetFD());
            IMeroWindow_SetCtlData(this, noteControl_, addInf_.GetFD());
            break;
        case kEventRowStyle:
            if (control == outlineControl_) ShowRow();
            break;
        case kEditNote:
            if (control == outlineControl_ || control == holderControl_ || control == noteControl_) EditNote();
            break;
        case kToggle:
        case kEventToggleMark:
            // Unlike the note command, a toggle is not taken from the note control and needs an
            // editable page.
            if ((control == outlineControl_ || control == holderControl_) && editable_ != 0) ToggleVisa();
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace velta::budget
