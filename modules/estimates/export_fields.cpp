#include "export_fields.h"

#include "table_definition.h"

namespace velta::estimates {

ExportParameters g_exportParameters;
ExportRecord g_exportRecord;

namespace {

using obligations::kByte;
using obligations::kInt16;
using obligations::kInt32;
using obligations::TextField;

constexpr uint8_t kCents = 2;

ExportParameters& p = g_exportParameters;
ExportRecord& r = g_exportRecord;

MeroFD g_parameterFields[] = {
    DataField("prmImpMinus", &p.negate, kByte, 0, 0, "Суммы с обратным знаком"),
    DataField("prmImpSprTp", &p.sprType, kByte, 0, 0, "Вид справки"),
    DataField("DetStt_IsUser", &p.topNumbered, kInt32, 0, 0, "Номер файла по коду верхнего уровня"),
    DataField("DetStt_IsUserTop", &p.siteOnly, kInt32, 0, 0, "Только организация текущего места"),
    DataField("KshImp_NewNR", &p.newRegister, kInt16, 0, 0, "Новый номер реестра"),
    TextField("KshImp_NewNmr", "Новый номер справки", p.newNumber),
    DataField("KshImp_NewDt", &p.newDate, kTypeDate, 0, 0, "Новая дата справки"),
};

MeroFD g_recordFields[] = {
    TextField("IMPORG_BUDGET", "Код бюджета", r.budget),
    DataField("IMPORG_SRK", &r.srk, kByte, 0, 0, "Уровень распорядителя"),
    TextField("IMPORG_KVK", "Код ведомственной классификации", r.kvk),
    DataField("IMPORG_KPOL", &r.netCode, kInt32, 0, 0, "Сетевой код организации"),
    DataField("KshOrg_DKU", &r.treasury, kInt32, 0, 0, "Номер казначейства"),
    DataField("IMPORG_UDK", &r.department, kByte, 0, 0, "Код казначейства"),
    DataField("IMPORG_VDK", &r.division, kByte, 0, 0, "Код отделения казначейства"),
    DataField("IMPORG_NR", &r.registerNumber, kInt16, 0, 0, "Номер реестра изменений"),
    TextField("IMPORG_NOM", "Номер справки об изменениях", r.number),
    DataField("IMPORG_DAT", &r.date, kTypeDate, 0, 0, "Дата справки об изменениях"),
    DataField("IMPORG_CHECKSUM", &r.checksum, kTypeSum, 0, kCents, "Контрольная сумма"),
};

constexpr FieldList g_recordList = FieldsOf(g_recordFields);

}  // namespace

MeroFD g_prmImpPlnTp = DataField("prmImpPlnTp", &p.planType, kByte, 0, 0, "Вид плана");
MeroFD g_prmImpBjt = DataField("prmImpBjt", &p.budget, kByte, 0, 0, "Бюджет");
MeroFD g_prmImpMType = DataField("prmImpMType", &p.fundKind, kByte, 0, 0, "Вид средств");

std::vector<FdHead*> ExportEntries() {
    std::vector<FdHead*> entries = {&g_prmImpPlnTp, &g_prmImpBjt, &g_prmImpMType};
    for (MeroFD& field : g_parameterFields) entries.push_back(&field);
    for (MeroFD& field : g_recordFields) entries.push_back(&field);
    return entries;
}

MeroFD* const* ExportRecordFields() { return g_recordList; }

}  // namespace velta::estimates
