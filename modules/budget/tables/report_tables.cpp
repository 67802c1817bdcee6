// BdjRepEx and BdjRepSm: the rows and the sums of a budget report, per workstation, which the host's
// report forms print.
#include "budget_fields.h"
#include "budget_tables.h"

namespace velta::budget {

// Both tables lead their keys with the station, which keeps the rows of one workstation together
// and lets them be read or cleared without touching another's. Code that writes a row must set the
// station first.
BdjRepExRecord g_bdjRepEx;
BdjRepSmRecord g_bdjRepSm;

namespace {

// BdjR_AnlTL is the one 64-bit number among the 32-bit ones, so it must not be narrowed when
// copied into its neighbours.
MeroFD g_rowFields[] = {
    StoredField("BdjR_Station", "Номер станции", &g_bdjRepEx.station, kInt32),
    StoredField("Bdj_Rcd", "ИД записи", &g_bdjRepEx.bdjRcd, kInt32),
    StoredField("BdjR_StrRcd", "код шаблона бюджета", &g_bdjRepEx.strRcd, kInt32),
    StoredField("BdjR_CRCRcd", "ID цепочки", &g_bdjRepEx.crcRcd, kInt32),
    StoredField("BdjR_CRCPRcd", "Ключ родителя", &g_bdjRepEx.crcPRcd, kInt32),
    StoredField("BdjR_CRCFLev", "Ключ первого уровня", &g_bdjRepEx.crcFLev, kInt32),
    StoredField("BdjR_FRcd", "ИД элемента", &g_bdjRepEx.fRcd, kInt32),
    StoredField("BdjR_FOwn", "ИД группы", &g_bdjRepEx.fOwn, kInt32),
    TextField("BdjR_Cd", "Код записи", g_bdjRepEx.cd),
    TextField("BdjR_Nm", "Наименование", g_bdjRepEx.nm),
    StoredField("BdjR_AnlTL", "Rcd верхнего уровня анл.спр.", &g_bdjRepEx.anlTL, kInt64),
    StoredField("BdjR_Lev", "Уровень в справочнике", &g_bdjRepEx.lev, kInt32),
    StoredField("BdjR_TreeLev", "уровень в дереве", &g_bdjRepEx.treeLev, kInt32),
    StoredField("BdjR_Typ", "тип записи", &g_bdjRepEx.typ, kInt32),
    StoredField("BdjR_SprID", "Вид аналитики", &g_bdjRepEx.sprId, kInt32),
};
// Counting from 0 at BdjR_Station, BdjR_Typ is place 13 and BdjR_SprID place 14. The key bytes 0,
// 1, 13 therefore give station, budget and row type; a field added before BdjR_Typ makes the 13
// wrong without a compile error.
constexpr FieldList g_rowList = FieldsOf(g_rowFields);
// 1 BdjR_Station, Bdj_Rcd, BdjR_Typ.
constexpr uint8_t kRowIndexes[] = {0x01, 1, Duplicates(3), 0, 1, 13};

// Index 2 uses places 0, 3, 4 and 5, which reaches the sums of one line and one period directly.
// BdjR_NppF is outside both keys and duplicates are allowed, so rows that differ only in it can
// stand side by side.
MeroFD g_sumFields[] = {
    StoredField("BdjR_Station", "Номер станции", &g_bdjRepSm.station, kInt32),
    StoredField("Bdj_Rcd", "ИД записи", &g_bdjRepSm.bdjRcd, kInt32),
    StoredField("BdjR_StrRcd", "код шаблона бюджета", &g_bdjRepSm.strRcd, kInt32),
    StoredField("BdjR_CRCRcd", "Ключ строки", &g_bdjRepSm.crcRcd, kInt32),
    StoredField("BdjR_DtBeg", "идент. начала периода", &g_bdjRepSm.dtBeg, kDate),
    StoredField("BdjR_DtEnd", "идент. конца периода", &g_bdjRepSm.dtEnd, kDate),
    BudgetSum("BdjR_SmP", "сумма плана", &g_bdjRepSm.smP),
    BudgetSum("BdjR_SmF", "сумма факта", &g_bdjRepSm.smF),
    StoredField("BdjR_NppF", "№ п.п факта", &g_bdjRepSm.nppF, kInt8),
};
// The first index byte, 0x02, agrees with the two index entries that follow; adding an index means
// changing both.
constexpr FieldList g_sumList = FieldsOf(g_sumFields);
// 1 BdjR_Station, Bdj_Rcd; 2 BdjR_Station, BdjR_CRCRcd, BdjR_DtBeg, BdjR_DtEnd.
constexpr uint8_t kSumIndexes[] = {0x02, 1, Duplicates(2), 0, 1, 2, Duplicates(4), 0, 3, 4, 5};

}  // namespace

TableDescr g_bdjRepExTable = TableDefinition("BdjRepEx", "БД для формирования отчетов по бюджетам расширенная",
                                             kTableFile, g_rowList, "QZSRV:\\DAT\\BDJREPEX.DT", kRowIndexes);
TableDescr g_bdjRepSmTable = TableDefinition("BdjRepSm", "БД для формирования отчетов по бюджетам. Для сумм",
                                             kTableFile, g_sumList, "QZSRV:\\DAT\\BDJREPSM.DT", kSumIndexes);

}  // namespace velta::budget
