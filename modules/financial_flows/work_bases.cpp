/*
 * Defines the record buffers, field lists and indexes of the run's working tables, and opens and
 * closes them together. Each field descriptor points into a global record, so table reads and
 * inserts pass through those globals. A_FlwAcc and T_FlwAcc share one record and one descriptor
 * array, and differ only in the two leading key fields of T_FlwAcc. The advance operations and
 * their taxes have separate records linked by the operation's number.
 */
#include "work_bases.h"

#include <cstring>

#include "table_definition.h"
#include "velta/tables.h"

namespace velta::dobrant {

FlowAccount g_flowAccount;
AdvanceOperation g_advanceOperation;
AdvanceOperationTax g_advanceOperationTax;

namespace {

namespace ob = obligations;
using ob::kByte;
using ob::kDate;
using ob::kInt32;
using ob::kSum;
using ob::StoredField;
using ob::TextField;

constexpr uint8_t kEightDecimals = 8;
// The mode T_FlwAcc is opened with, plus the flag for a temporary table.
constexpr uint32_t kWorkingOpen = 2 | kOpenTemporaryTable;

// The integer counts units of 0.00000001: 1.5 is stored as 150000000, and the largest value that
// fits is about 92 billion.
constexpr MeroFD Exact(const char* name, int64_t* storage) { return DataField(name, storage, kSum, 0, kEightDecimals); }

FlowAccount& a = g_flowAccount;
// The station and the flow lead T_FlwAcc; A_FlwAcc starts at the set kind.
MeroFD g_accountFields[] = {
    StoredField("FlwAcc_CdSt", nullptr, &a.station, kInt32),
    StoredField("FlwAcc_RcdFlw", nullptr, &a.flow, kInt32),
    StoredField("FlwAcc_CType", nullptr, &a.setKind, kByte),
    StoredField("FlwAcc_AccStt", nullptr, &a.recalcState, kByte),
    StoredField("FlwAcc_TypDoc", nullptr, &a.docType, kByte),
    StoredField("FlwAcc_Rcd", nullptr, &a.rcd, kInt32),
    StoredField("FlwAcc_OprRcd", nullptr, &a.operation, kInt32),
    StoredField("FlwAcc_Dat", nullptr, &a.date, kDate),
    TextField("FlwAcc_Nmr", nullptr, a.number),
    TextField("FlwAcc_NmrE", nullptr, a.externalNumber),
    StoredField("FlwAcc_Val", nullptr, &a.currency, kByte),
    Exact("FlwAcc_ValCur", &a.rate),
    Exact("FlwAcc_Sm", &a.sum),
    Exact("FlwAcc_SmPay", &a.paid),
    Exact("FlwAcc_SmKOp", &a.toPay),
    StoredField("FlwAcc_SvStt", nullptr, &a.saveState, kByte),
    StoredField("FlwAcc_LockStt", nullptr, &a.lockState, kByte),
    StoredField("FlwAcc_DogRcd", nullptr, &a.contract, kInt32),
    StoredField("FlwAcc_DogRcdO", nullptr, &a.contractOperation, kInt32),
    StoredField("FlwAcc_Npp", nullptr, &a.npp, kInt32),
};
constexpr size_t kAccountFieldCount = std::size(g_accountFields);
// One slot more than the 20 fields: the last is never assigned and stays null from static
// initialisation, which ends the list.
MeroFD* g_tableList[kAccountFieldCount + 1];
// Without station and flow 18 fields remain, so 19 slots again leave a closing null.
MeroFD* g_baseList[kAccountFieldCount - 1];

MeroFD* const* TableList() {
    for (size_t i = 0; i < kAccountFieldCount; ++i) g_tableList[i] = &g_accountFields[i];
    return g_tableList;
}
// Starts at field 2, so the order of the first two entries of g_accountFields matters: a field
// inserted before them would shift this list and the index positions.
MeroFD* const* BaseList() {
    for (size_t i = 2; i < kAccountFieldCount; ++i) g_baseList[i - 2] = &g_accountFields[i];
    return g_baseList;
}
// Index 1: (set kind, recalculation state) of the base; station and flow before them in the table.
constexpr uint8_t kBaseIndexes[] = {1, 1, Duplicates(2), 0, 1};
// Positions count from 0 within the table's own list: 0 and 1 are station and flow here, but set
// kind and recalculation state in the base.
constexpr uint8_t kTableIndexes[] = {1, 1, Duplicates(4), 0, 1, 2, 3};

AdvanceOperation& o = g_advanceOperation;
MeroFD g_operationFields[] = {
    StoredField("AvnOpr_Rcd", nullptr, &o.rcd, kInt32),
    StoredField("AvnOpr_Dat", nullptr, &o.date, kDate),
    TextField("AvnOpr_DocNmr", nullptr, o.number),
    StoredField("AvnOpr_Val", nullptr, &o.currency, kByte),
    Exact("AvnOpr_ValCur", &o.rate),
    StoredField("AvnOpr_SmVal", nullptr, &o.sumCurrency, kSum),
    StoredField("AvnOpr_Sm", nullptr, &o.sum, kSum),
    StoredField("AvnOpr_SmU", nullptr, &o.sumNational, kSum),
    TextField("AvnOpr_Note", nullptr, o.note),
    StoredField("AvnOpr_Art", nullptr, &o.article, kInt32),
    StoredField("AvnOpr_CdSpr", nullptr, &o.reference, kInt32),
    StoredField("AvnOpr_Sch", nullptr, &o.account, kInt32),
    StoredField("AvnOpr_SchACrd", nullptr, &o.accountCard, ob::kInt64),
    StoredField("AvnOpr_TaxMdl", nullptr, &o.taxModel, kInt32),
    StoredField("AvnOpr_SmTax", nullptr, &o.tax, kSum),
    StoredField("AvnOpr_CntRcd", nullptr, &o.counterparty, kInt32),
    StoredField("AvnOpr_CdSch", nullptr, &o.accountCode, kInt32),
    StoredField("AvnOpr_DayCnt", nullptr, &o.days, kInt32),
};
constexpr FieldList g_operationList = FieldsOf(g_operationFields);
// Serves both advance tables, because position 0 is AvnOpr_Rcd in each list. Duplicates must be
// allowed, as one operation may have several taxes.
constexpr uint8_t kOperationIndexes[] = {1, 1, Duplicates(1), 0};

AdvanceOperationTax& t = g_advanceOperationTax;
// AvnOpr_Rcd has its own storage here, so moving to another operation does not change the tax
// record's key; it has to be set separately.
MeroFD g_taxFields[] = {
    StoredField("AvnOpr_Rcd", nullptr, &t.operation, kInt32), StoredField("AvnOpr_TaxCd", nullptr, &t.code, kInt32),
    StoredField("AvnOpr_TaxRate", nullptr, &t.rate, kInt32),  StoredField("AvnOpr_TaxSm", nullptr, &t.sum, kSum),
    StoredField("AvnOpr_TaxSmT", nullptr, &t.tax, kSum),
};
constexpr FieldList g_taxList = FieldsOf(g_taxFields);

}  // namespace

// BaseList fills its array while this definition is initialised, so the field array must stay
// above it in the same source file.
TableDescr g_flowAccountsBase =
    TableDefinition("A_FlwAcc", "База оплаченных документов", kTableTemporary, BaseList(), nullptr, kBaseIndexes);
TableDescr g_flowAccountsTable = TableDefinition("T_FlwAcc", "База оплаченных документов(аналог A_FlwAcc для XML)",
                                                 kTableFile, TableList(), "QZSRV:\\DAT\\TFLWACC.DT", kTableIndexes);
TableDescr g_advanceOperationsBase =
    TableDefinition("WrkAvnOpr", "Массив операций по АО", kTableTemporary, g_operationList, nullptr, kOperationIndexes);
TableDescr g_advanceOperationTaxBase =
    TableDefinition("A_WrkAvnOprTax", "Налоги операции по АО", kTableTemporary, g_taxList, nullptr, kOperationIndexes);

// The match is exact and case-sensitive, and an unknown name gives null. The field found refers to
// the shared record, so its value changes with reads from either A_FlwAcc or T_FlwAcc.
MeroFD* FlowAccountField(const char* name) {
    for (MeroFD& field : g_accountFields)
        if (std::strcmp(field.name, name) == 0) return &field;
    return nullptr;
}

void OpenWorkingBases() {
    constexpr uint32_t kSharedOpen = 2;
    rt::XOpenEx(&g_advanceOperationsBase, kWorkingOpen);
    rt::XOpenEx(&g_advanceOperationTaxBase, kWorkingOpen);
    rt::XOpenEx(&g_flowAccountsBase, kWorkingOpen);
    rt::XOpen(&g_flowAccountsTable, kSharedOpen);
}

// Closes in the reverse order of opening.
void CloseWorkingBases() {
    rt::XClose(&g_flowAccountsTable);
    rt::XClose(&g_flowAccountsBase);
    rt::XClose(&g_advanceOperationTaxBase);
    rt::XClose(&g_advanceOperationsBase);
}

}  // namespace velta::dobrant
