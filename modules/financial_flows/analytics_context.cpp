/*
 * The first f_InitXAnl clears both card states, installs the pair and creates a card on each; the
 * f_TermXAnl that brings g_useCount back to 0 undoes this in reverse.
 */
#include "analytics_context.h"

#include "velta/abi/procs/hadrel.h"
#include "velta/error.h"
#include "velta/module.h"
#include "velta/proxies.h"

namespace velta::dobrant {
namespace {

namespace hadrel = decl::hadrel;

rt::Proxy<hadrel::f_SetXAnlControl_> f_SetXAnlControl_;
rt::Proxy<hadrel::f_AnlCrd_Create_> f_AnlCrd_Create_;
rt::Proxy<hadrel::f_AnlCrd_Destroy_> f_AnlCrd_Destroy_;

enum { kCurrent, kSaved };
hadrel::AnlEditState g_pair[2];
hadrel::AnlEditState* g_keptControl;
int g_useCount;

}  // namespace

void f_InitXAnl() {
    if (g_useCount == 0) {
        g_pair[kCurrent] = {};
        g_pair[kSaved] = {};
        // The pointer returned here goes back to f_SetXAnlControl_ in the last f_TermXAnl.
        g_keptControl = f_SetXAnlControl_(g_pair);
        f_AnlCrd_Create_(&g_pair[kCurrent], 0, 0);
        f_AnlCrd_Create_(&g_pair[kSaved], 0, 0);
    }
    ++g_useCount;
}

void f_TermXAnl() {
    // Without this return the counter would drop to -1 and the teardown below would run again.
    if (g_useCount == 0) {
        VELTA_REPORT("f_TermXAnl", rt::kReportAlways)
        ("Error", "f_TermXAnl\n!gCnt\nModule: %s (%s)", rt::g_moduleRecord.code, rt::g_moduleRecord.author);
        return;
    }
    if (--g_useCount > 0) return;
    f_AnlCrd_Destroy_(&g_pair[kSaved]);
    f_AnlCrd_Destroy_(&g_pair[kCurrent]);
    f_SetXAnlControl_(g_keptControl);
}

}  // namespace velta::dobrant
