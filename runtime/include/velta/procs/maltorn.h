// The run time's proxies of the procedures declared in velta/abi/procs/maltorn.h.
#pragma once

#include "velta/abi/procs/maltorn.h"
#include "velta/proc.h"

namespace velta::maltorn {

// Being inline, each proxy is one object shared by the source files linked into a module, so an
// entry resolved by one caller serves the others.
inline rt::Proxy<decl::maltorn::s_GetDornInfo_> s_GetDornInfo_;
inline rt::Proxy<decl::maltorn::s_SysMsgBox_> s_SysMsgBox_;
inline rt::Proxy<decl::maltorn::s_GetSrvDateTime_> s_GetSrvDateTime_;
inline rt::Proxy<decl::maltorn::s_Sys_Random_> s_Sys_Random_;
inline rt::Proxy<decl::maltorn::s_MM_RegisterCmdFun_> s_MM_RegisterCmdFun_;
inline rt::Proxy<decl::maltorn::s_MM_LinkPicReg_> s_MM_LinkPicReg_;
// An unresolved loader also answers 0, which LoadingProxy takes as a failed load and skips both
// the call and the unload.
inline rt::Proxy<decl::maltorn::s_MM_LoadModule_> s_MM_LoadModule_;
inline rt::Proxy<decl::maltorn::s_MM_UnloadModule_> s_MM_UnloadModule_;
inline rt::Proxy<decl::maltorn::s_MM_GetModuleDescr_> s_MM_GetModuleDescr_;
inline rt::Proxy<decl::maltorn::s_MM_LoadModuleDescr_> s_MM_LoadModuleDescr_;
inline rt::Proxy<decl::maltorn::s_MM_UnloadModuleDescr_> s_MM_UnloadModuleDescr_;
inline rt::Proxy<decl::maltorn::s_MM_RegisterArena_> s_MM_RegisterArena_;
inline rt::Proxy<decl::maltorn::s_MM_UnRegisterArena_> s_MM_UnRegisterArena_;

// The table opens and closes carry the calling module's code as their last argument.
inline int s_OpenBase_(TableDescr* table, int argument, int mode) {
    // The proxy sits inside the function because the wrapper already takes its name in this
    // namespace.
    static rt::Proxy<decl::maltorn::s_OpenBase_> proxy;
    // The code is read at each call, not kept; 0 also comes back when the entry is unresolved or
    // the callee throws.
    return proxy(table, argument, mode, rt::g_moduleRecord.code);
}
inline int s_CloseBase_(TableDescr* table, int argument) {
    static rt::Proxy<decl::maltorn::s_CloseBase_> proxy;
    return proxy(table, argument, rt::g_moduleRecord.code);
}
inline int s_DelayOpenBase_(TableDescr* table, int argument) {
    static rt::Proxy<decl::maltorn::s_DelayOpenBase_> proxy;
    return proxy(table, argument, rt::g_moduleRecord.code);
}
// Its entry resolves separately from the delayed open's, so one can answer 0 while the other
// works.
inline int s_DelayCloseBase_(TableDescr* table, int argument) {
    static rt::Proxy<decl::maltorn::s_DelayCloseBase_> proxy;
    return proxy(table, argument, rt::g_moduleRecord.code);
}

}  // namespace velta::maltorn
