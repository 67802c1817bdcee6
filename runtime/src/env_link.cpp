// The environment link count: the module tells the environment that it is in use.
#include "velta/error.h"
#include "velta/module.h"

namespace velta::rt {

namespace {

uint16_t g_linkCount;

// Hands the module's link interface to the environment: 1 attaches, 0 detaches.
void TellEnvironment(int attach) {
    IModuleLinkInterface* link = nullptr;
    if (g_meroModule == nullptr || g_meroModule->LinkInterface(&link) != S_OK || link == nullptr) return;
    if (g_meroEnv != nullptr) g_meroEnv->LinkModule(link, attach);
    link->Release();
}

}  // namespace

void XEnvLink(int) {
    if (++g_linkCount == 1) TellEnvironment(1);
}

uint16_t XEnvUnlink() {
    if (g_linkCount == 0) {
        VELTA_REPORT("XEnvUnlink", kReportAlways)
        ("Error", "XEnvUnlink\nЛишний вызов\nВызов в модуле %s", g_moduleRecord.code);
        return 0;
    }
    if (--g_linkCount == 0) TellEnvironment(0);
    return g_linkCount;
}

uint16_t EnvLinkCount() { return g_linkCount; }

}  // namespace velta::rt
