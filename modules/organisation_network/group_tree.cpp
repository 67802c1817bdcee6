/*
 * Answers an outline control's callbacks by walking the group table one sibling range at a time,
 * stepping past groups the user has no access to. The one-row root table and the groups load into
 * the same buffer g_orgGrp, so its fields describe whichever row was read last, and the callbacks
 * take their input from there. Node level 1 is the root row, and a group stored with lev n is a
 * node at level n + 1. OpenGroupTree has to write the root row before it creates and shows the
 * outline, since the callbacks read that row; CloseGroupTree undoes both.
 */
#include "group_tree.h"

#include <cstdio>
#include <cstring>

#include "lookups.h"
#include "named_query.h"
#include "network_tables.h"
#include "statements.h"
#include "velta/abi/procs/holven.h"
#include "velta/module.h"
#include "velta/outline_key.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/site.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::network {

namespace {

namespace kavune = decl::kavune;
using enum kavune::OutlineMessage;

constexpr uint32_t kTreeControl = 0x9000000;
constexpr uint32_t kIdIndex = 1;
constexpr uint32_t kSiblingIndex = 4;  // parent and code
constexpr int kGroupProcess = 30;
constexpr int kOutlineKind = 8;
constexpr uint32_t kCreateFlags = 2 | 64;
constexpr uint16_t kRootLevel = 1;

TableDescr* const groups = &g_kshOrgGrpTable;
TableDescr* const root = &g_aOrgGrpTable;
void* g_outline;
// Static because the node is left pointing at it after the callback returns; each caption
// overwrites the one before.
char g_caption[TextBytes(10) + TextBytes(255) + 1];  // vOrgGrp_NmF

bool Visible(int32_t group) {
    static rt::Proxy<decl::holven::s_GetAccessGOAdvFlg_> s_GetAccessGOAdvFlg_;
    uint32_t flags = 0;
    // The flags handed back are not looked at; the procedure's answer alone decides whether the
    // group is shown.
    return s_GetAccessGOAdvFlg_(kGroupProcess, nullptr, rt::XSystemInfo().user, group, &flags) != 0;
}

// Moves by `step` until a visible group; false when none is left.
bool StepToVisible(int (*step)(TableDescr*)) {
    while (step(groups) != 0)
        if (Visible(g_orgGrp.rcd)) return true;
    return false;
}

// The children of the group in the buffer, as the range of the sibling index.
void RangeOnChildren() {
    // The range takes its bound from the buffer, so the group's own id goes into the parent field
    // first; with the root row loaded the id is 0 and the range holds the top groups.
    g_orgGrp.upRcd = g_orgGrp.rcd;
    rt::XSelectIndex(groups, kSiblingIndex);
    rt::XRange(groups, 1, VELTA_SOURCE_FILE, __LINE__);
}

// A group with lev 1 belongs to node level 2. When the two differ, the buffer holds another
// generation, such as the parent whose children are about to be opened.
bool SameLevel(const kavune::OutlineNode* node) { return node->level == g_orgGrp.lev + 1; }

// Stands on the group of the buffer's parent among its own siblings; the state is kept when it
// is not found.
int SeekGroup(int32_t group) {
    // The lookup by id needs another index and no range, so the state is stored first and brought
    // back if the key is missing.
    rt::s_StoreBaseSttPrm(groups, VELTA_SOURCE_FILE, __LINE__);
    rt::XSelectIndex(groups, kIdIndex);
    rt::XRange(groups, 0, VELTA_SOURCE_FILE, __LINE__);
    g_orgGrp.rcd = group;
    if (rt::XGetKey(groups, VELTA_SOURCE_FILE, __LINE__) == 0) {
        rt::s_DropBaseSttPrm(groups, 1, VELTA_SOURCE_FILE, __LINE__);
        return 0;
    }
    rt::s_DropBaseSttPrm(groups, 0, VELTA_SOURCE_FILE, __LINE__);
    // The bookmark carries the found row across the index change. The range is then taken from the
    // parent just read into the buffer, so later steps stay among this group's siblings.
    const int64_t place = rt::XBookmark(groups);
    rt::XSelectIndex(groups, kSiblingIndex);
    rt::XRange(groups, 1, VELTA_SOURCE_FILE, __LINE__);
    return rt::XGotoBookmark(groups, place);
}

int First(kavune::OutlineNode* node) {
    if (node->level == kRootLevel) {
        rt::XTop(root);
        return rt::XNext(root);
    }
    // A buffer already at this level means its sibling range is in force and only needs rewinding;
    // otherwise the buffer holds the parent, whose children are ranged first.
    if (!SameLevel(node)) RangeOnChildren();
    rt::XTop(groups);
    return StepToVisible(rt::XNext) ? 1 : 0;
}

int Last(kavune::OutlineNode* node) {
    if (node->level == kRootLevel) {
        rt::XBottom(root);
        return rt::XPrev(root);
    }
    RangeOnChildren();
    rt::XBottom(groups);
    return StepToVisible(rt::XPrev) ? 1 : 0;
}

int Sibling(const kavune::OutlineNode* node, int (*step)(TableDescr*)) {
    if (node->level == kRootLevel) return step(root);
    const int64_t place = rt::XBookmark(groups);
    if (StepToVisible(step)) return 1;
    // The failed search has moved the table off the group the tree stands on, so the bookmark puts
    // it back.
    rt::XGotoBookmark(groups, place);
    return 0;
}

int Parent(const kavune::OutlineNode* node) {
    if (node->level == kRootLevel) return rt::XLoadCurrent(root);
    // At the buffer's own level the row is simply read again; otherwise the buffer is deeper and
    // its parent field names the group to return to.
    if (SameLevel(node)) return rt::XLoadCurrent(groups);
    return SeekGroup(g_orgGrp.upRcd);
}

int SeekByKey(kavune::OutlineNode* node) {
    if (node->level == kRootLevel) return rt::XLoadCurrent(root);
    int32_t group = 0;
    // The id is the one the save-position message appended to the node's key.
    std::memcpy(&group, rt::NodeKey_At(node, 0), sizeof group);
    return SeekGroup(group);
}

int Caption(kavune::OutlineNode* node) {
    std::snprintf(g_caption, sizeof g_caption, "%s %s", g_orgGrp.cd, g_orgGrp.nm);
    node->caption = g_caption;
    return 1;
}

}  // namespace

bool HasVisibleSubGroup(int32_t group) {
    int32_t count = 0;
    int32_t user = static_cast<int32_t>(rt::XSystemInfo().user);
    int32_t firm = static_cast<int32_t>(rt::XSystemInfo().firm);
    MeroFD params[] = {DataField("pGrpRcd", &group, kTypeInt32), DataField("pCdUsr", &user, kTypeInt32),
                       DataField("pFirm", &firm, kTypeInt32)};
    MeroFD result = DataField("pCount", &count, kTypeInt32);
    obligations::NamedQuery query(sql::kVisibleSubGroups, {&params[0], &params[1], &params[2]}, {&result});
    // A query that fails to run leaves the count at 0, so the group then passes for one without
    // visible sub-groups.
    if (query.Run()) query.Next();
    return count != 0;
}

int KshGrpTreeProc(int code, kavune::OutlineNode* node) {
    if (node == nullptr) return 0;
    const bool atRoot = node->level == kRootLevel;
    switch (code) {
        case kOtlOpenFirst:
            return First(node);
        case kOtlOpenLast:
            return Last(node);
        case kOtlNext:
            return Sibling(node, rt::XNext);
        case kOtlPrevious:
            return Sibling(node, rt::XPrev);
        case kOtlHasNoChildren:
            if (node->level == 0) return rt::XNotEmpty(root) == 0 ? 1 : 0;
            // The root is asked about as group 0, whatever the buffer holds; the message asks for
            // absence, hence the inverted answer.
            return HasVisibleSubGroup(atRoot ? 0 : g_orgGrp.rcd) ? 0 : 1;
        case kOtlBackToDepth:
            return Parent(node);
        case kOtlSavePosition:
            rt::NodeKey_Append(node, &g_orgGrp.rcd, sizeof g_orgGrp.rcd);
            return 1;
        case kOtlPushPosition:
            // Table position and field values are stored as a pair, because the callbacks read
            // both; the pop has to undo both as well.
            if (!atRoot) {
                rt::s_StoreBaseSttPrm(groups, VELTA_SOURCE_FILE, __LINE__);
                rt::s_StoreBaseFldPrm(groups, VELTA_SOURCE_FILE, __LINE__);
            }
            return 1;
        case kOtlPopPosition:
            if (!atRoot) {
                rt::s_DropBaseSttPrm(groups, 1, VELTA_SOURCE_FILE, __LINE__);
                rt::s_DropBaseFldPrm(groups, 1, VELTA_SOURCE_FILE, __LINE__);
            }
            return 1;
        case kOtlCaption:
            return Caption(node);
        case kOtlRestorePosition:
            return SeekByKey(node);
        default:
            return 0;
    }
}

int32_t CurrentGroup() { return g_orgGrp.rcd; }

void ShowGroupTree() {
    static rt::Proxy<kavune::s_Otl_Show_> s_Otl_Show_;
    if (g_outline != nullptr) s_Otl_Show_(g_outline);
}

bool OpenGroupTree(MeroBFrame* frame) {
    static rt::Proxy<kavune::s_Otl_Create_> s_Otl_Create_;
    rt::XSelectIndex(groups, kSiblingIndex);
    if (rt::XCreate(root, kCreateFlags) != 1) return false;
    // Only code and name are filled after this, so the root row keeps the cleared id 0 that top
    // groups carry as their parent.
    rt::XClearRecord(root);
    const bool russian = rt::XSystemInfo().language == 1;
    rt::XStrCopy(g_orgGrp.cd, russian ? "Все" : "Всі", 10);
    rt::XStrCopy(g_orgGrp.nm, russian ? "Учреждения" : "Установи", 255);
    rt::XInsert(root);
    g_outline = s_Otl_Create_("VOrgGrp", KshGrpTreeProc, kOutlineKind, kTreeControl, frame, rt::g_meroModule);
    ShowGroupTree();
    return true;
}

// Each part is tested on its own, so a tree that failed to open or is already closed can be passed
// through here too.
void CloseGroupTree() {
    static rt::Proxy<kavune::s_Otl_Destroy_> s_Otl_Destroy_;
    if (rt::XIsOpen(root) != 0) rt::XClose(root);
    if (g_outline != nullptr) s_Otl_Destroy_(g_outline);
    g_outline = nullptr;
}

}  // namespace velta::network
