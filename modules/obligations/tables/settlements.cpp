// AccPlt and PtnRk: the host's settlements with counterparties and its counterparties, described
// by the columns the modules read.
#include "obligation_tables.h"
#include "table_definition.h"

namespace velta::obligations {

// The row buffers of the two tables; the descriptors below hold addresses of their members.
AccPltRecord g_accPlt;
PtnRkRecord g_ptnRk;

namespace {

// The rate is a kSum with 8 decimals, while StoredField gives each kSum 6, so AccPlt_ValCur is
// built with DataField directly.
constexpr uint8_t kRateDecimals = 8;

MeroFD g_accPltFields[] = {
    StoredField("AccPlt_RcdFlw", "Rcd операции", &g_accPlt.rcdFlw, kInt32),
    StoredField("AccPlt_Mov", "Движение", &g_accPlt.mov, kInt8),
    StoredField("AccPlt_Sm", "Сумма", &g_accPlt.sm, kSum),
    StoredField("AccPlt_Val", "Валюта", &g_accPlt.val, kInt8),
    DataField("AccPlt_ValCur", &g_accPlt.valCur, kSum, 0, kRateDecimals, "Курс"),
    StoredField("AccPlt_Type", "Тип", &g_accPlt.type, kInt8),
    StoredField("AccPlt_RcdNAc", "Rcd накладной", &g_accPlt.rcdNAc, kInt32),
};
constexpr FieldList g_accPltList = FieldsOf(g_accPltFields);
// One index, number 1, with duplicates allowed, over two parts: positions 0 and 1 of
// g_accPltFields, AccPlt_RcdFlw and then AccPlt_Mov. Reordering the array changes what the index
// covers.
constexpr uint8_t kAccPltIndexes[] = {1, 1, Duplicates(2), 0, 1};

MeroFD g_ptnRkFields[] = {
    StoredField("Ptn_Rcd", "Rcd", &g_ptnRk.rcd, kInt32),
    StoredField("Ptn_Type", "Тип", &g_ptnRk.type, kInt16),
    TextField("Ptn_Cd", "Код", g_ptnRk.cd),
    TextField("Ptn_NmSh", "Краткое наименование", g_ptnRk.nmSh),
};
constexpr FieldList g_ptnRkList = FieldsOf(g_ptnRkFields);
// One unique index, number 1, over position 0, Ptn_Rcd.
constexpr uint8_t kPtnRkIndexes[] = {1, 1, Unique(1), 0};

}  // namespace

TableDescr g_accPltTable = TableDefinition("AccPlt", "Взаиморасчеты с контрагентами", kTableFile, g_accPltList,
                                           "QZSRV:DAT\\ACCPLT.DT", kAccPltIndexes);
TableDescr g_ptnRkTable =
    TableDefinition("PtnRk", "Контрагенты (Root)", kTableFile, g_ptnRkList, "QZSRV:DAT\\PTNRK.DT", kPtnRkIndexes);

}  // namespace velta::obligations
