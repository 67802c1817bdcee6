// The tables of the flows register: the flows themselves (from the obligation library), their
// payment-code breakdown, cash-order reports and the registers of statements with their lines.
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

// A cash order or flow paid under an advance report.
// One row of a flow's breakdown by cash-flow items.
struct FlowPayRecord {
    int32_t rcd;  // the flow
    int32_t art;
    int32_t cdSpr;
    int64_t smPay;
    int64_t smPayU;
};
extern FlowPayRecord g_flowPay;

struct AvnFlwRecord {
    int32_t rcd;  // the advance report
    uint8_t typeDoc;
    int32_t rcdFlw;
    uint8_t sttRP;
    uint8_t typePay;  // 0 cash, 1 non-cash
    int32_t rcdDoc;   // the cash order
    uint16_t oprDat;
    int64_t smPayPO;
};
extern AvnFlwRecord g_avnFlw;

// A payment statement and its lines, one an employee.
struct StatementRecord {
    int32_t rcd;
    uint16_t docDat;
};
extern StatementRecord g_statement;
struct StatementLineRecord {
    int32_t rcd;
    int32_t statement;
    int32_t tn;
    int32_t rcdCnt;
    int32_t sch;
    int64_t rcdCh;
    int64_t smV;
};
extern StatementLineRecord g_statementLine;

extern TableDescr g_flowPayTable;
extern TableDescr g_avnFlwTable;
extern TableDescr g_finRTrTable;
extern TableDescr g_finRTrWTable;

}  // namespace velta::dobrant
