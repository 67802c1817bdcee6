// The full-budget window's outline: the window library's lines over the tree, the line found again by
// its key after a rebuild, and the rebuilds that keep the current line.
#include "full_bdj.h"
#include "velta/abi/procs/kavune.h"
#include "velta/proc.h"

namespace velta::budget {

namespace {

namespace kavune = decl::kavune;

constexpr uint32_t kGrid = 0x9000001;
constexpr int32_t kMarkedLine = 112;
constexpr char kOutlineBase[] = "BdjOutline";

// The window whose outline the library asks; the library takes a plain procedure.
CFullBdj* g_outlineWindow = nullptr;

int OutlineProc(int code, kavune::OutlineNode* node) {
    return g_outlineWindow != nullptr ? g_outlineWindow->OutlineCallback(code, node) : 0;
}

}  // namespace

int32_t CFullBdj::OutlineCallback(int32_t message, kavune::OutlineNode* argument) {
    const int32_t answer = tree_.ProcessOutlineMessage(message, argument);
    if (message != kMarkedLine || !displayFilter_) return answer;
    return builder_.Marks().contains(tree_.PathKey().first) ? 1 : 0;
}

void CFullBdj::CreateOutline() {
    static rt::Proxy<kavune::s_Otl_Create_> s_Otl_Create_;
    DestroyOutline();
    g_outlineWindow = this;
    outline_ = s_Otl_Create_(kOutlineBase, OutlineProc, 0, kGrid, this, rt::g_meroModule);
}

void CFullBdj::DestroyOutline() {
    static rt::Proxy<kavune::s_Otl_Destroy_> s_Otl_Destroy_;
    if (outline_ != nullptr) s_Otl_Destroy_(outline_);
    outline_ = nullptr;
    if (g_outlineWindow == this) g_outlineWindow = nullptr;
}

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

void CFullBdj::Reorder(bool byName) {
    const uint32_t line = tree_.PathKey().first;
    BuildTree(byName);
    tree_.OpenRoot();
    LocateLine(outline_, line);
}

}  // namespace velta::budget
