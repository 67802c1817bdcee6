// The working bases of the register's run: the advance-report operations (WrkAvnOpr) with their
// taxes, and the documents a flow pays (A_FlwAcc) with their per-station copy T_FlwAcc.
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

// An operation line of an advance report, and one of its taxes (A_WrkAvnOprTax, by AvnOpr_Rcd).
struct AdvanceOperation {
    int32_t rcd;
    uint16_t date;
    char number[TextBytes(20)];
    uint8_t currency;
    int64_t rate;
    int64_t sumCurrency;
    int64_t sum;
    int64_t sumNational;
    char note[TextBytes(255)];
    int32_t article;
    int32_t reference;
    int32_t account;
    int64_t accountCard;
    int32_t taxModel;
    int64_t tax;
    int32_t counterparty;
    int32_t accountCode;
    int32_t days;
};
extern AdvanceOperation g_advanceOperation;
struct AdvanceOperationTax {
    int32_t operation;
    int32_t code;
    int32_t rate;
    int64_t sum;
    int64_t tax;
};
extern AdvanceOperationTax g_advanceOperationTax;

extern TableDescr g_flowAccountsBase;         // A_FlwAcc
extern TableDescr g_flowAccountsTable;        // T_FlwAcc
extern TableDescr g_advanceOperationsBase;    // WrkAvnOpr
extern TableDescr g_advanceOperationTaxBase;  // A_WrkAvnOprTax

MeroFD* FlowAccountField(const char* name);

// The two bases for the window's run, and T_FlwAcc that the paid documents are mirrored into.
void OpenWorkingBases();
void CloseWorkingBases();

}  // namespace velta::dobrant
