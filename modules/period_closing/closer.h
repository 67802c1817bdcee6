// The closer's entry: what it does at each stage of a closing run.
#pragma once

#include "velta/abi/procs/mirago.h"

namespace velta::gostrel {

// Answers 1, or 0 when the working stage was broken off, failed, or had no closing date of its own.
int RunCloser(decl::mirago::ClosingObject* object, decl::mirago::ClosingContext* context, void* reserved, int message,
              const char* const* arguments);

}  // namespace velta::gostrel
