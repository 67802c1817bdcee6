// The run time's side of the procedures declared in velta/abi/procs/peldor.h: the posting
// transaction guard and the proxies that call them.
#pragma once

#include "velta/abi/procs/peldor.h"
#include "velta/posting.h"
#include "velta/proc.h"
