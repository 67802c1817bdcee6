// The run time's proxies of the procedures declared in velta/abi/procs/maltorn_tables.h.
#pragma once

#include "velta/abi/procs/maltorn_tables.h"
#include "velta/proc.h"

namespace velta::maltorn {

inline rt::Proxy<decl::maltorn::s_InsertRecordPrm_> s_InsertRecordPrm_;
inline rt::Proxy<decl::maltorn::s_UnlockRecordPrm_> s_UnlockRecordPrm_;
inline rt::Proxy<decl::maltorn::s_UnlockDeletePrm_> s_UnlockDeletePrm_;
inline rt::Proxy<decl::maltorn::s_LockRecordAbsPrm_> s_LockRecordAbsPrm_;
inline rt::Proxy<decl::maltorn::s_UnlockRecordAbsPrm_> s_UnlockRecordAbsPrm_;
inline rt::Proxy<decl::maltorn::s_TestLockRecordAbsPrm_> s_TestLockRecordAbsPrm_;
inline rt::Proxy<decl::maltorn::s_SaveRkBlk_> s_SaveRkBlk_;
inline rt::Proxy<decl::maltorn::s_RestoreRkBlk_> s_RestoreRkBlk_;

// The kernel's lock entry takes 0 before and after the table.
inline int s_LockRecordPrm_(TableDescr* table, const char* sourceFile, int line) {
    static rt::Proxy<decl::maltorn::s_LockRecordPrm_> proxy;
    return proxy(0, table, 0, sourceFile, line);
}

}  // namespace velta::maltorn
