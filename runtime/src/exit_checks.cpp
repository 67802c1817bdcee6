// The exit checks at shut-down and the debug-mode registry of created host objects.
#include <cstdlib>
#include <cstring>

#include "velta/error.h"
#include "velta/exit_checks.h"
#include "velta/module.h"

namespace velta::rt {

namespace {

const char kExitTitle[] = "Выход из модуля";

// Creations not yet matched by a destruction, in the order of first creation.
struct ConstructorNode {
    const char* name;
    int32_t count;
    ConstructorNode* next;
};

ConstructorNode* g_constructors;

ConstructorNode** FindConstructor(const char* name) {
    ConstructorNode** link = &g_constructors;
    while (*link != nullptr && std::strcoll((*link)->name, name) != 0) link = &(*link)->next;
    return link;
}

void CheckLinkCount() {
    if (EnvLinkCount() != 0)
        VELTA_REPORT("s_SysCheckExitModule", kReportAlways)(kExitTitle, "%s\nНарушен баланс EnvLink/EnvUnlink: %d",
                                                              g_moduleRecord.code, int{EnvLinkCount()});
}

void CheckConstructors() {
    while (g_constructors != nullptr) {
        ConstructorNode* node = g_constructors;
        VELTA_REPORT("s_SysCheckExitModule", kReportAlways)(kExitTitle, "%s\nНе вызван деструктор для метода\n%s (%d)",
                                                              g_moduleRecord.code, node->name, node->count);
        g_constructors = node->next;
        std::free(node);
    }
}

}  // namespace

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

void s_Cnt_RegisterDestructor(const char* creating, const char* destroying) {
    if (creating == nullptr || destroying == nullptr) return;
    ConstructorNode** link = FindConstructor(creating);
    if (*link == nullptr) {
        VELTA_REPORT("s_Cnt_RegisterDestructor", kReportAlways)(destroying, "Bызов без %s\nмодуль %s", creating,
                                                                  g_moduleRecord.code);
        return;
    }
    if (--(*link)->count == 0) {
        ConstructorNode* node = *link;
        *link = node->next;
        std::free(node);
    }
}

void s_SysCheckExitModule() {
    CheckLinkCount();
    CheckConstructors();
}

}  // namespace velta::rt
