// The plan/fact window's outline over its grid base: each level's rows under the parent the path
// holds, in the order by code or by name, and the path saved and restored as the window library walks.
#include <string>

#include "level_records.h"
#include "plan_fact.h"
#include "velta/abi/procs/kavune.h"
#include "velta/module.h"
#include "velta/outline_key.h"
#include "velta/proc.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "window_variables.h"

namespace velta::budget {

using enum decl::kavune::OutlineMessage;

namespace {

namespace kavune = decl::kavune;

constexpr char kOutlineBase[] = "m_BdjPlBase0";
constexpr int kLastLevelStyle = 1;
constexpr int kGroupStyle = 0;

// The callback's signature has no place for the window, so the window is kept here. There is one
// slot: the outline created last receives the calls.
CFullBdjPlan* g_outlineWindow = nullptr;

int PlanFactOutlineProc(int code, kavune::OutlineNode* node) {
    return g_outlineWindow != nullptr ? g_outlineWindow->OutlineProc(code, node) : 0;
}

}  // namespace

// Any earlier outline is destroyed first, which also clears the global pointer; that is why the
// pointer is set after it. It must be set before the library call too, so that a callback made
// during creation finds the window.
void CFullBdjPlan::CreateOutline() {
    static rt::Proxy<kavune::s_Otl_Create_> s_Otl_Create_;
    DestroyOutline();
    levelTable_ = {};
    g_outlineWindow = this;
    outline_ = s_Otl_Create_(kOutlineBase, PlanFactOutlineProc, 0, kGrid, this, rt::g_meroModule);
}

// The global pointer is cleared only if it is still this window's, so closing an older window does
// not cut off a newer one.
void CFullBdjPlan::DestroyOutline() {
    static rt::Proxy<kavune::s_Otl_Destroy_> s_Otl_Destroy_;
    if (outline_ != nullptr) s_Otl_Destroy_(outline_);
    outline_ = nullptr;
    outlineSaved_.clear();
    if (g_outlineWindow == this) g_outlineWindow = nullptr;
}

void CFullBdjPlan::ShowOutline() {
    static rt::Proxy<kavune::s_Otl_Show_> s_Otl_Show_;
    if (outline_ != nullptr) s_Otl_Show_(outline_);
}

// Records the row just reached as the end of the path. Setting count to the level drops deeper
// entries; with nothing found the path stays unchanged.
bool CFullBdjPlan::KeepRow(bool found, int32_t level) {
    if (!found) return false;
    levelTable_.count = level;
    levelTable_.At(level) = {grid_.Parent(), grid_.Key()};
    return true;
}

void CFullBdjPlan::ShowRowStyle() {
    static rt::Proxy<kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    const bool lastLevel = grid_.Base() != nullptr && grid_.Level() == builder_.LevelCount();
    s_SetRecordStyle_(0, kGrid, lastLevel ? kLastLevelStyle : kGroupStyle);
    g_bdjAnlIco = grid_.Icon();
}

// Answers the library's messages by moving the grid and keeping levelTable_, the parent and key of
// the open row on each level, in step with it.
int32_t CFullBdjPlan::OutlineProc(int32_t message, kavune::OutlineNode* node) {
    if (grid_.Base() == nullptr || node == nullptr) return 0;
    const int32_t level = node->level;
    // Checked before any use of levelTable_, whose entries are addressed by level.
    if (level < 1 || level > kOutlineLevels) return message == kOtlAsk111 ? 1 : 0;
    switch (message) {
        case kOtlOpenFirst:
        case kOtlOpenLast: {
            // The parent is the path's row of the level above, wherever the grid's cursor went since.
            if (level > levelTable_.count + 1) return 0;
            // Level 1 has parent 0. With a path two levels deep, level 3 opens under the key held
            // for level 2, while level 4 is refused.
            const uint32_t parent = level > 1 ? levelTable_.At(level - 1).key : 0;
            return KeepRow(grid_.OpenChildren(level, parent, message == kOtlOpenLast), level) ? 1 : 0;
        }
        case kOtlNext:
        case kOtlPrevious:
            // Stepping works only on the path's last level, whose rows form the range opened last.
            if (level != levelTable_.count) return 0;
            return KeepRow(grid_.Step(message == kOtlNext), level) ? 1 : 0;
        case kOtlHasNoChildren:
            return level >= builder_.LevelCount() ? 1 : 0;
        case kOtlBackToDepth: {
            if (level > levelTable_.count) return 0;
            const auto [parent, key] = levelTable_.At(level);
            // Going back up needs the range of that level again, so it is reopened and walked from
            // its first row until the remembered key turns up.
            bool found = grid_.OpenChildren(level, parent, false);
            while (found && grid_.Key() != key) found = grid_.Step(true);
            return KeepRow(found, level) ? 1 : 0;
        }
        case kOtlBookmark:
            return static_cast<int32_t>(rt::XBookmark(grid_.Base()));
        case kOtlSavePosition: {
            const uint32_t key = grid_.Key();
            rt::OtlMsgBuf_Append(node, &key, sizeof key);
            return node->keyLength;
        }
        case kOtlPushPosition:
            // The whole path is stacked, so nested saves are undone in reverse order.
            outlineSaved_.push_back(levelTable_);
            return 1;
        case kOtlPopPosition: {
            if (outlineSaved_.empty()) return 0;
            levelTable_ = outlineSaved_.back();
            outlineSaved_.pop_back();
            const int32_t depth = levelTable_.count;
            // A saved path of depth 0 has no row to return to; only the level is handed back.
            if (depth != 0) {
                const auto [parent, key] = levelTable_.At(depth);
                bool found = grid_.OpenChildren(depth, parent, false);
                while (found && grid_.Key() != key) found = grid_.Step(true);
            }
            node->level = static_cast<uint16_t>(depth);
            return 1;
        }
        case kOtlCaption:
            // Kept in a member because the node receives a bare pointer to the text, which must
            // outlive this call.
            outlineCaption_ = TrimmedName(grid_.Code()) + "." + TrimmedName(grid_.Name());
            rt::XStrCopy(g_bdjAnl, outlineCaption_.c_str(), sizeof g_bdjAnl);
            node->caption = outlineCaption_.c_str();
            return 0;
        case kOtlAsk111:
            return 1;
        default:
            return 0;
    }
}

}  // namespace velta::budget
