// KshCel and ChngCel: the marked cells of estimate rows and of change rows, one table shape.
#include "table_fields.h"

namespace velta::estimates {

CellRecord g_kshCel;
CellRecord g_chngCel;

namespace {

using CellFields = std::array<MeroFD, 3>;

constexpr CellFields Cells(const char* rcd, const char* row, const char* column, CellRecord& r) {
    return {StoredField(rcd, "ИД", &r.rcd, kInt32), StoredField(row, "ИД строки", &r.detRcd, kInt64),
            StoredField(column, "Колонка: месяц 1-12, 13 год", &r.col, kInt8)};
}

CellFields g_kshCelFields = Cells("KshCel_Rcd", "KshCel_DetRcd", "KshCel_Col", g_kshCel);
CellFields g_chngCelFields = Cells("ChngCel_Rcd", "ChngCel_DetRcd", "ChngCel_Col", g_chngCel);

constexpr FieldList g_kshCelList = FieldsOf(g_kshCelFields[0], g_kshCelFields[1], g_kshCelFields[2]);
constexpr FieldList g_chngCelList = FieldsOf(g_chngCelFields[0], g_chngCelFields[1], g_chngCelFields[2]);

// 1 the id; 2 the row and the column.
constexpr uint8_t kIndexes[] = {0x82, 1, Unique(1), 0, 2, Unique(2), 1, 2};

}  // namespace

TableDescr g_kshCelTable =
    TableDefinition("KshCel", "Ячейки сметы", kTableFile, g_kshCelList, "QZSRV:DAT\\KSHCEL.DT", kIndexes);
TableDescr g_chngCelTable =
    TableDefinition("ChngCel", "Ячейки сметы", kTableFile, g_chngCelList, "QZSRV:DAT\\CHNGCEL.DT", kIndexes);

}  // namespace velta::estimates
