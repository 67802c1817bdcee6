// The tables of the flows register: the flows themselves (from the obligation library), their
// payment-code breakdown, cash-order reports and the registers of statements.
#pragma once

#include <cstdint>

#include "obligation_tables.h"
#include "velta/abi/fd.h"

namespace velta::dobrant {

// The flows themselves are the obligation library's (FinFlow), which the register of legal
// commitments reads as well.
using obligations::FlowRecord;
using obligations::g_finFlowTable;
using obligations::g_flow;

extern TableDescr g_flowPayTable;
extern TableDescr g_avnFlwTable;
extern TableDescr g_finRTrTable;
extern TableDescr g_finRTrWTable;

}  // namespace velta::dobrant
