#include "import_layouts.h"

#include "table_definition.h"
#include "universal_import_layouts.h"
#include "velta/abi/utf8.h"

namespace velta::estimates {

TextImportCodes g_textImportCodes;

namespace {

constexpr uint8_t kLayoutSumDecimals = 2;

int64_t g_importSums[26];

// The sum fields of the organisation-network layout.
MeroFD g_importSumFieldArray[] = {
    DataField("IMPORG_SUTVG", &g_importSums[0], kTypeSum, 0, kLayoutSumDecimals, "Годовая смета, общий фонд"),
    DataField("IMPORG_SUTVSG", &g_importSums[1], kTypeSum, 0, kLayoutSumDecimals, "Годовая смета, специальный фонд"),
    DataField("IMPORG_SUTVS", &g_importSums[2], kTypeSum, 0, kLayoutSumDecimals, "Годовая смета, услуги учреждений"),
    DataField("IMPORG_S101", &g_importSums[3], kTypeSum, 0, kLayoutSumDecimals, "Доходы по коду 25010100"),
    DataField("IMPORG_S102", &g_importSums[4], kTypeSum, 0, kLayoutSumDecimals, "Доходы по коду 25010200"),
    DataField("IMPORG_S103", &g_importSums[5], kTypeSum, 0, kLayoutSumDecimals, "Доходы по коду 25010300"),
    DataField("IMPORG_S104", &g_importSums[6], kTypeSum, 0, kLayoutSumDecimals, "Доходы по коду 25010400"),
    DataField("IMPORG_SUTVD", &g_importSums[7], kTypeSum, 0, kLayoutSumDecimals, "Годовая смета, другие источники"),
    DataField("IMPORG_S201", &g_importSums[8], kTypeSum, 0, kLayoutSumDecimals, "Доходы по коду 25020100"),
    DataField("IMPORG_S202", &g_importSums[9], kTypeSum, 0, kLayoutSumDecimals, "Доходы по коду 25020200"),
    DataField("IMPORG_S203", &g_importSums[10], kTypeSum, 0, kLayoutSumDecimals, "Доходы по коду 25020300"),
    DataField("IMPORG_S204", &g_importSums[11], kTypeSum, 0, kLayoutSumDecimals, "Доходы по коду 25020400"),
    DataField("IMPORG_SUTVI", &g_importSums[12], kTypeSum, 0, kLayoutSumDecimals, "Годовая смета, прочие доходы"),
    DataField("IMPORG_SUTVR", &g_importSums[13], kTypeSum, 0, kLayoutSumDecimals, "Помесячный план, сумма за год"),
    DataField("IMPORG_SUTV1", &g_importSums[14], kTypeSum, 0, kLayoutSumDecimals, "Сумма за январь"),
    DataField("IMPORG_SUTV2", &g_importSums[15], kTypeSum, 0, kLayoutSumDecimals, "Сумма за февраль"),
    DataField("IMPORG_SUTV3", &g_importSums[16], kTypeSum, 0, kLayoutSumDecimals, "Сумма за март"),
    DataField("IMPORG_SUTV4", &g_importSums[17], kTypeSum, 0, kLayoutSumDecimals, "Сумма за апрель"),
    DataField("IMPORG_SUTV5", &g_importSums[18], kTypeSum, 0, kLayoutSumDecimals, "Сумма за май"),
    DataField("IMPORG_SUTV6", &g_importSums[19], kTypeSum, 0, kLayoutSumDecimals, "Сумма за июнь"),
    DataField("IMPORG_SUTV7", &g_importSums[20], kTypeSum, 0, kLayoutSumDecimals, "Сумма за июль"),
    DataField("IMPORG_SUTV8", &g_importSums[21], kTypeSum, 0, kLayoutSumDecimals, "Сумма за август"),
    DataField("IMPORG_SUTV9", &g_importSums[22], kTypeSum, 0, kLayoutSumDecimals, "Сумма за сентябрь"),
    DataField("IMPORG_SUTV10", &g_importSums[23], kTypeSum, 0, kLayoutSumDecimals, "Сумма за октябрь"),
    DataField("IMPORG_SUTV11", &g_importSums[24], kTypeSum, 0, kLayoutSumDecimals, "Сумма за ноябрь"),
    DataField("IMPORG_SUTV12", &g_importSums[25], kTypeSum, 0, kLayoutSumDecimals, "Сумма за декабрь"),
};

MeroFD g_textImportCodeFields[] = {
    DataField("IMPORG_YEAR", &g_textImportCodes.year, kTypeInt16, 0, 0, "Год"),
    DataField("IMPORG_SK", &g_textImportCodes.fund, obligations::kInt8, 0, 0, "Фонд"),
    DataField("IMPORG_KEKV", &g_textImportCodes.kekv, kTypeInt32, 0, 0, "Код КЭКР"),
    DataField("IMPORG_KPK", &g_textImportCodes.kpk, kTypeInt32, 0, 0, "Код КПКВ"),
    DataField("IMPORG_KOKPO", g_textImportCodes.edrpou, kTypeText, 15, 0, "Код ЕГРПОУ"),
    DataField("IMPORG_KFK", &g_textImportCodes.revenueCode, kTypeInt32, 0, 0, "Код КДБ"),
};

constexpr FieldList g_importSumList = FieldsOf(g_importSumFieldArray);

}  // namespace

MeroFD* const* ImportSumFields() { return g_importSumList; }

MeroFD* TextImportCodeFields() { return g_textImportCodeFields; }

std::vector<FdHead*> ImportSumEntries() {
    std::vector<FdHead*> entries;
    for (MeroFD& field : g_importSumFieldArray) entries.push_back(&field);
    for (MeroFD& field : g_textImportCodeFields) entries.push_back(&field);
    return entries;
}

std::vector<FdHead*> EstimateLayoutEntries() {
    static const obligations::ImportLayout layout(obligations::EstimateLayoutFields());
    return layout.Entries();
}

std::vector<FdHead*> ChangeLayoutEntries() {
    static const obligations::ImportLayout layout(obligations::EstimateChangeLayoutFields());
    return layout.Entries();
}

}  // namespace velta::estimates
