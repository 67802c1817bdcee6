// Procedures of the other modules of the system that Brasko calls by name, declared here until
// their own modules declare them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "estimates/exports.h"
#include "legal_commitments/exports.h"
#include "obligation_functions/exports.h"
#include "velta/abi/fd.h"
#include "velta/abi/procs/molvex.h"
#include "velta/proc.h"
