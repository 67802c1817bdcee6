// The regions' dictionary: a fixed list the module rewrites, keyed by the region's number.
#include "table_fields.h"

namespace velta::network {

RgnRecord g_kshRgn;

namespace {

RgnRecord& r = g_kshRgn;

MeroFD g_rgnFields[] = {
    StoredField("KshRgn_Rcd", "ИД", &r.rcd, kInt32),
    StoredField("KshRgn_Num", "Номер", &r.num, kInt32),
    TextField("KshRgn_ShrtNum", "Код", r.shrtNum),
    TextField("KshRgn_Name", "Наименование", r.name),
};

constexpr FieldList g_rgnList = FieldsOf(g_rgnFields);
constexpr uint8_t kById[] = {0x01, 1, Unique(1), 0};

}  // namespace

TableDescr g_kshRgnTable =
    TableDefinition("KshRgn", "Справочник областей", kTableFile, g_rgnList, "QZSRV:DAT\\KSHRGN.DT", kById);

}  // namespace velta::network
