// The run time's proxies of the procedures declared in velta/abi/procs/maltorn_sql.h.
#pragma once

#include "velta/abi/procs/maltorn_sql.h"
#include "velta/proc.h"

namespace velta::maltorn {

inline rt::Proxy<decl::maltorn::s_SetReadNolock_> s_SetReadNolock_;
inline rt::Proxy<decl::maltorn::s_CommutateSQLTextC_> s_CommutateSQLTextC_;
inline rt::Proxy<decl::maltorn::s_CurrentServerType_> s_CurrentServerType_;

}  // namespace velta::maltorn
