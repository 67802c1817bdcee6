// The postings of an advance report, one set per operation line of the report, with the report's
// cash orders allocated to the lines in turn: the work bases of the orders (WrkAvnFlw) and of a
// line's taxes (TTaxDoc), and the fields of the order a line is paid from.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::dobrant {

// A cash order or flow paid under the report (WrkAvnFlw).
struct AdvanceOrder {
    uint8_t typeDoc;
    int32_t rcdFlw;
    uint16_t ordDat;
    uint8_t sttRP;
    int16_t ordDoc;
    uint8_t typePay;  // 0 cash, 1 non-cash
    int32_t rcdDoc;
    char ordNmr[TextBytes(8)];
    uint16_t oprDat;
    int64_t smPayPO;
    int64_t ordSm;
    int64_t ordSmS;
    int64_t smBal;
    uint8_t prObr;  // the order is used up
};
extern AdvanceOrder g_advanceOrder;
extern TableDescr g_advanceOrdersBase;  // WrkAvnFlw
extern TableDescr g_lineTaxesBase;      // TTaxDoc

int GenAdvanceReportPostings(int32_t operation);
// The AVN_ORD_ fields of the order in WrkAvnFlw's record buffer; all empty for an order without a
// flow, or whose flow or its linked operation is missing.
void FillAdvanceOrderFields();

}  // namespace velta::dobrant
