// The exit checks at shut-down and the debug-mode registry of created host objects.
#include <cstdlib>
#include <cstring>

#include "velta/error.h"
#include "velta/exit_checks.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/saved_state.h"
#include "velta/temp_indexes.h"
#include "velta/values.h"

namespace velta::rt {

namespace {

const char kExitTitle[] = "Выход из модуля";

// Creations not yet matched by a destruction, in the order of first creation.
struct ConstructorNode {
    // The pointer is stored as given and the characters are not copied, so the string must stay
    // valid until the node is freed. String literals meet this.
    const char* name;
    int32_t count;
    ConstructorNode* next;
};

ConstructorNode* g_constructors;

// Answers the link that points to the matching node, or the null link at the tail when there is
// none. A caller can therefore append by writing through the link, or unlink a node without
// tracking its predecessor. The comparison follows the current locale's collation, so names that
// collate as equal share one count.
ConstructorNode** FindConstructor(const char* name) {
    ConstructorNode** link = &g_constructors;
    while (*link != nullptr && std::strcoll((*link)->name, name) != 0) link = &(*link)->next;
    return link;
}

constexpr size_t kLeftValueWidth = 30;
constexpr int kLeftValueOption = 40;

// Reports the top value left on the stack, then empties it.
void CheckValueStack() {
    StackPeek top;
    // A Peek result of 0 means there is no top value to describe, so there is nothing to report or
    // clear.
    if (g_meroStack == nullptr || g_meroStack->Peek(0, &top) == 0) return;
    char text[kLeftValueWidth] = {};
    // The peeked value is pushed again because the formatter takes its input from the stack. The
    // buffer size passed to it bounds the text.
    XPushQword(top.value, top.decimals);
    XPopFormatted(text, sizeof text, top.decimals, kLeftValueOption);
    VELTA_REPORT("s_SysCheckExitModule", kReportAlways)
    (kExitTitle, "%s\nИз стека не извлечено %s", g_moduleRecord.code, text);
    XStkClear();
}

void CheckLinkCount() {
    if (EnvLinkCount() != 0) VELTA_REPORT("s_SysCheckExitModule", kReportAlways)
    (kExitTitle, "%s\nНарушен баланс EnvLink/EnvUnlink: %d", g_moduleRecord.code, int{EnvLinkCount()});
}

void CheckConstructors() {
    while (g_constructors != nullptr) {
        // The report reads the node and the head moves to its successor before the node is freed.
        // The list is empty afterwards, so a second pass reports nothing.
        ConstructorNode* node = g_constructors;
        VELTA_REPORT("s_SysCheckExitModule", kReportAlways)
        (kExitTitle, "%s\nНе вызван деструктор для метода\n%s (%d)", g_moduleRecord.code, node->name, node->count);
        g_constructors = node->next;
        std::free(node);
    }
}

// Every table of the module's link interface that is still open.
void ReportOpenTables(IModuleLinkInterface& link) {
    const char* name = g_meroModule->GetName();
    uint32_t page = 0;
    // Pages and items are both numbered from 1, and a nonzero result ends the loop concerned. The
    // item index is built from the page value that the call stores, not from the loop counter.
    for (uint32_t pageIndex = 1; link.Page(pageIndex, &page) == 0; ++pageIndex) {
        FdHead* object = nullptr;
        for (uint32_t j = 1; link.Item(page * kLinkPageSize + j, &object) == 0; ++j) {
            // An empty slot or another kind of object is skipped without ending the page. The kind
            // must be tested before the cast, since the list mixes object kinds.
            if (object == nullptr || object->kind != kFdTable) continue;
            const auto* table = static_cast<const TableDescr*>(object);
            if (table->openTable != nullptr) VELTA_REPORT("_CheckCloseBase", kReportAlways)
            (kExitTitle, "%s\nНе закрыта база %s", name ? name : "", table->name);
        }
    }
}

}  // namespace

// Does nothing unless the system information has its developer field set and the module pointer
// exists. The link interface obtained here is released after the walk.
void _CheckCloseBase() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    if (info == nullptr || info->developer == 0 || g_meroModule == nullptr) return;
    IModuleLinkInterface* link = nullptr;
    if (g_meroModule->LinkInterface(&link) != S_OK || link == nullptr) return;
    ReportOpenTables(*link);
    link->Release();
}

// Two calls with the same name give one node with count 2, and it takes two matching destructions
// to remove it. A new name goes to the tail, which keeps the order of first creation. A null name
// is ignored, and when the allocation fails the creation goes uncounted.
void s_Cnt_RegisterConstructor(const char* name) {
    if (name == nullptr) return;
    ConstructorNode** link = FindConstructor(name);
    if (*link != nullptr) {
        ++(*link)->count;
        return;
    }
    auto* node = static_cast<ConstructorNode*>(std::malloc(sizeof(ConstructorNode)));
    if (node == nullptr) return;
    *node = ConstructorNode{name, 1, nullptr};
    *link = node;
}

// Looks up the creating name; the destroying name serves as the title of the report when no
// creation is outstanding.
void s_Cnt_RegisterDestructor(const char* creating, const char* destroying) {
    if (creating == nullptr || destroying == nullptr) return;
    ConstructorNode** link = FindConstructor(creating);
    if (*link == nullptr) {
        VELTA_REPORT("s_Cnt_RegisterDestructor", kReportAlways)
        (destroying, "Bызов без %s\nмодуль %s", creating, g_moduleRecord.code);
        return;
    }
    // A node leaves the list as its count reaches 0, so a listed node has a count of at least 1.
    if (--(*link)->count == 0) {
        ConstructorNode* node = *link;
        *link = node->next;
        std::free(node);
    }
}

// The list is a function-local static: it is constructed on the first call, and later calls get
// the same object.
decl::quentar::ListObject& FieldValueList() {
    static decl::quentar::ListObject list;
    return list;
}

void s_FldVal_CheckOnExit() {
    decl::quentar::ListObject& list = FieldValueList();
    if (list.count == 0) return;
    // The count must be read for the message before the list is destroyed below.
    VELTA_REPORT("s_FldVal_CheckOnExit", kReportAlways)
    (kExitTitle, "%s \nНе вызван s_FldVal_Clear %u раз", g_moduleRecord.code, unsigned{list.count});
    static Proxy<decl::quentar::s_ListObject_Destroy_> destroy;
    destroy(&list);
}

// No check returns a result that is tested here, so a finding in one is not a condition for
// running the next.
void s_SysCheckExitModule() {
    CheckValueStack();
    CheckLinkCount();
    s_TmpIndexChkAll();
    CheckConstructors();
    _CheckCloseBase();
    s_CheckBaseStt();
    s_FldVal_CheckOnExit();
}

}  // namespace velta::rt
