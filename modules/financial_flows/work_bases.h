// The working bases of the register's run: the advance-report operations (WrkAvnOpr) and the
// documents a flow pays (A_FlwAcc), with the paid documents' per-station copy T_FlwAcc.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::dobrant {

// A paid document; T_FlwAcc adds the station and the flow in front.
struct FlowAccount {
    uint32_t station;  // FlwAcc_CdSt
    uint32_t flow;     // FlwAcc_RcdFlw
    uint8_t setKind;
    uint8_t recalcState;
    uint8_t docType;  // 0 account, 1 invoice, 2 contract, 3 consignment, 5 and 6 invoices
    uint32_t rcd;
    uint32_t operation;
    uint16_t date;
    char number[TextBytes(20)];
    char externalNumber[TextBytes(100)];
    uint8_t currency;
    int64_t rate;  // 8 decimals
    int64_t sum;   // 8 decimals
    int64_t paid;
    int64_t toPay;
    uint8_t saveState;
    uint8_t lockState;
    uint32_t contract;
    uint32_t contractOperation;
    uint32_t npp;
};
extern FlowAccount g_flowAccount;

extern TableDescr g_flowAccountsBase;       // A_FlwAcc
extern TableDescr g_flowAccountsTable;      // T_FlwAcc
extern TableDescr g_advanceOperationsBase;  // WrkAvnOpr

MeroFD* FlowAccountField(const char* name);

// The two bases for the window's run, and T_FlwAcc that the paid documents are mirrored into.
void OpenWorkingBases();
void CloseWorkingBases();

}  // namespace velta::dobrant
