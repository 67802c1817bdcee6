// The full-budget window's outline: the window library's lines over the tree, the line the cursor
// stands on shown in the form, the line found again by its key after a rebuild, and the rebuilds that
// keep the current line.
#include <string>

#include "budget_tables.h"
#include "cell_edit.h"
#include "full_bdj.h"
#include "velta/abi/procs/kavune.h"
#include "velta/proc.h"
#include "velta/text.h"
#include "velta/values.h"
#include "window_variables.h"

namespace velta::budget {

using enum decl::kavune::OutlineMessage;

namespace {

namespace kavune = decl::kavune;

constexpr uint32_t kGrid = 0x9000001;
constexpr char kOutlineBase[] = "BdjOutline";
constexpr int32_t kNegativeKind = 2;
constexpr int32_t kLeafIcon = 0;
constexpr int32_t kNegativeLeafIcon = 1;
constexpr int32_t kGroupIcon = 2;
constexpr int kLeafStyle = 1;
constexpr int kGroupStyle = 0;
constexpr char kBlanks[] = " \t\r\n";

// Strips blanks at both ends. In " 12 " the first other character is at 1 and the last at 2, so 2
// - 1 + 1 = 2 characters are kept. A text of blanks alone becomes empty here, since npos as a
// start would make substr throw.
void TrimBlanks(FieldHolder& field) {
    const std::string text = field.ValueStr();
    const auto first = text.find_first_not_of(kBlanks);
    field.SetStr(first == std::string::npos ? ""
                                            : text.substr(first, text.find_last_not_of(kBlanks) - first + 1).c_str());
}

// The window whose outline the library asks; the library takes a plain procedure.
CFullBdj* g_outlineWindow = nullptr;

// Answers 0 while no window owns the outline, so a message that comes after DestroyOutline reaches
// no window.
int OutlineProc(int code, kavune::OutlineNode* node) {
    return g_outlineWindow != nullptr ? g_outlineWindow->OutlineCallback(code, node) : 0;
}

}  // namespace

// The tree handles each message first, filter or not. Only the question whether a line is hidden,
// asked while the display filter is on, gets another answer: 1 for a line whose key is among the
// builder's marks, 0 for the rest.
int32_t CFullBdj::OutlineCallback(int32_t message, kavune::OutlineNode* argument) {
    const int32_t answer = tree_.ProcessOutlineMessage(message, argument);
    if (message != kOtlIsHidden || !displayFilter_) return answer;
    return builder_.Marks().contains(tree_.PathKey().first) ? 1 : 0;
}

// The number of keys on the path decides the kind of line. With three levels, three keys make a
// leaf, whose plan cells also get their styles; one or two make a group, which gets amounts only;
// none clears the text formatted just before.
void CFullBdj::ShowCurrentLine() {
    static rt::Proxy<kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    FieldHolder& lineCode = headerFields_.LineCode();
    FieldHolder& lineName = headerFields_.LineName();
    tree_.GetCurrentCdNm(lineCode.GetFD(), lineName.GetFD());
    TrimBlanks(lineCode);
    TrimBlanks(lineName);
    rt::StrDForm(LineTextField(), "%D. %D", lineCode.GetFD(), lineName.GetFD());
    const FT::CFullTree::PathKeys keys = tree_.ForEachPath_CollectKeys();
    if (keys.count == 0) {
        rt::XClearFld(LineTextField());
    } else if (keys.count == tree_.LevelCount()) {
        data_.RecalcLine(keys.key, CellStyleContext{cellNotes_, adjustedCells_, this});
        s_SetRecordStyle_(0, kGrid, kLeafStyle);
        g_bdjAnlIco = tree_.CurrentRecord().kind == kNegativeKind ? kNegativeLeafIcon : kLeafIcon;
    } else {
        ShowGroupLine(keys.key);
    }
}

void CFullBdj::ShowGroupLine(uint32_t line) {
    static rt::Proxy<kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    data_.SumLineTotals(line, 0);
    s_SetRecordStyle_(0, kGrid, kGroupStyle);
    g_bdjAnlIco = kGroupIcon;
}

void CFullBdj::ShowReportLine() {
    data_.BindColumnFields(this, kGrid);
    ShowGroupLine(static_cast<uint32_t>(g_bdjRepEx.crcRcd));
}

void CFullBdj::ShowTotals() {
    data_.FillLineFields(0);
    data_.BindColumnFields(this, kGrid);
}

void CFullBdj::ShowOutline() {
    static rt::Proxy<kavune::s_Otl_Show_> s_Otl_Show_;
    s_Otl_Show_(outline_);
}

// The window is registered after DestroyOutline, which would take the registration back, and
// before the library's create call, so that a message sent during creation already finds it.
void CFullBdj::CreateOutline() {
    static rt::Proxy<kavune::s_Otl_Create_> s_Otl_Create_;
    DestroyOutline();
    g_outlineWindow = this;
    outline_ = s_Otl_Create_(kOutlineBase, OutlineProc, 0, kGrid, this, rt::g_meroModule);
}

// A repeated call skips the null outline. The registration is cleared only if it is this window's,
// as another window may have created its outline in the meantime.
void CFullBdj::DestroyOutline() {
    static rt::Proxy<kavune::s_Otl_Destroy_> s_Otl_Destroy_;
    if (outline_ != nullptr) s_Otl_Destroy_(outline_);
    outline_ = nullptr;
    if (g_outlineWindow == this) g_outlineWindow = nullptr;
}

// Walks the records from the first until the tree's current path has the key. A hit stays where
// the walk stopped: the saved position is dropped and the outline opened to the path's depth. A
// miss, or an outline without records, goes back to the saved position.
bool CFullBdj::LocateLine(void* outline, uint32_t key) {
    static rt::Proxy<kavune::s_Otl_SavePos_> s_Otl_SavePos_;
    static rt::Proxy<kavune::s_Otl_LoadPos_> s_Otl_LoadPos_;
    static rt::Proxy<kavune::s_Otl_DropPos_> s_Otl_DropPos_;
    static rt::Proxy<kavune::s_Otl_OpenLevel_> s_Otl_OpenLevel_;
    static rt::Proxy<kavune::s_Otl_Show_> s_Otl_Show_;
    static rt::Proxy<kavune::s_OutLine_GetFirstRecord_> s_OutLine_GetFirstRecord_;
    static rt::Proxy<kavune::s_OutLine_GetNextRecord_> s_OutLine_GetNextRecord_;
    s_Otl_SavePos_(outline);
    bool found = false;
    for (bool current = s_OutLine_GetFirstRecord_(outline) != 0; current && !found;) {
        found = tree_.PathKey().first == key;
        if (!found) current = s_OutLine_GetNextRecord_(outline) != 0;
    }
    if (found) {
        s_Otl_DropPos_(outline);
        s_Otl_OpenLevel_(outline, static_cast<uint8_t>(tree_.CurrentPath().size()));
    } else {
        s_Otl_LoadPos_(outline);
    }
    s_Otl_Show_(outline);
    return found;
}

void CFullBdj::RebuildView() {
    static rt::Proxy<kavune::s_Otl_MakeVisible_> s_Otl_MakeVisible_;
    // Key and depth are read now because ClearPath below gives up the path they come from.
    const uint32_t line = tree_.PathKey().first;
    const auto depth = static_cast<int>(tree_.CurrentPath().size());
    data_.ResetColumns(0, 0);
    data_.ClearFacts();
    tree_.ClearPath();
    DestroyOutline();
    data_.First().Clear();
    if (BuildTree(false)) {
        tree_.OpenRoot();
        BuildSums();
        CreateOutline();
        s_Otl_MakeVisible_(outline_, depth);
    }
    LocateLine(outline_, line);
}

// Unlike RebuildView, this makes neither the sums nor the outline anew. The line's key is read
// before the tree changes and used to find the line in the new order.
void CFullBdj::Reorder(bool byName) {
    const uint32_t line = tree_.PathKey().first;
    BuildTree(byName);
    tree_.OpenRoot();
    LocateLine(outline_, line);
}

}  // namespace velta::budget
