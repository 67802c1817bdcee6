// SOu: the accounting objects of the firm's sites; DogIsp: the contracts under execution.
#include "import_tables.h"

#include "budget_fields.h"

namespace velta::budget {

// The descriptors below are built from the addresses of this record's members, so a table works
// through this one global buffer: reading another row overwrites the last, and values needed later
// must be copied out.
SOuRecord g_sOu;
DogIspRecord g_dogIsp;

namespace {

// The index bytes name a field by its zero-based place here, so Ou_Rcd has to stay first for the 0
// in kSOuIndexes to mean it.
MeroFD g_sOuFields[] = {
    StoredField("Ou_Rcd", "ИД объекта учета", &g_sOu.rcd, kInt32),
    StoredField("Ou_CdSte", "ИД структурной единицы", &g_sOu.cdSte, kInt32),
    TextField("Ou_Nm", "Наименование", g_sOu.nm),
    StoredField("Ou_CdTou", "Тип объекта учета", &g_sOu.cdTou, kInt32),
    StoredField("Ou_Flg", "Признаки", &g_sOu.flg, kInt32),
};
constexpr FieldList g_sOuList = FieldsOf(g_sOuFields);
// 1 Ou_Rcd.
constexpr uint8_t kSOuIndexes[] = {0x01, 1, Unique(1), 0};

// DogIsp_Rcd is place 0 and the unique key; the number and the outer number are in no index, so
// neither is a key to look up by.
MeroFD g_dogIspFields[] = {
    StoredField("DogIsp_Rcd", "ИД договора", &g_dogIsp.rcd, kInt32),
    TextField("DogIsp_Num", "Номер договора", g_dogIsp.num),
    TextField("DogIsp_OutNum", "Внешний номер договора", g_dogIsp.outNum),
    StoredField("DogIsp_DtDogIs", "Дата договора", &g_dogIsp.dtDogIs, kDate),
    StoredField("DogIsp_Sym", "Сумма договора", &g_dogIsp.sym, obligations::kSum),
    StoredField("DogIsp_Ptn", "ИД контрагента", &g_dogIsp.ptn, kInt32),
    StoredField("DogIspKrt_Cd", "ИД карточки договора", &g_dogIsp.krtCd, kInt32),
};
constexpr FieldList g_dogIspList = FieldsOf(g_dogIspFields);
// 1 DogIsp_Rcd.
constexpr uint8_t kDogIspIndexes[] = {0x01, 1, Unique(1), 0};

}  // namespace

TableDescr g_sOuTable =
    TableDefinition("SOu", "Объекты учета", kTableFile, g_sOuList, "QZSRV:\\DAT\\SOU.DT", kSOuIndexes);
TableDescr g_dogIspTable = TableDefinition("DogIsp", "Договоры на исполнении", kTableFile, g_dogIspList,
                                           "QZSRV:\\DAT\\DOGISP.DT", kDogIspIndexes);

}  // namespace velta::budget
