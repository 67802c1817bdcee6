#include "import_layouts.h"

#include <deque>
#include <span>
#include <string>

#include "table_definition.h"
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

// One field of an import layout, named after its layout's prefix.
struct LayoutField {
    const char* suffix;
    uint32_t type;
    uint16_t length;  // characters of a text
    const char* caption;
};

constexpr uint32_t kLayoutSum = kTypeSum;
constexpr uint32_t kByteCode = obligations::kInt8;

// The fields both universal-import layouts share; the revenue code is the one whose width differs.
constexpr LayoutField kSharedFields[] = {
    {"BUDGET", kTypeText, 15, "Код бюджета"},
    {"KEKV", kTypeInt32, 0, "Код экономической классификации расходов (КЭКР)"},
    {"KFK", kTypeInt32, 0, "Код функциональной классификации"},
    {"KPK", kTypeInt32, 0, "Код программной классификации (КПКВ)"},
    {"KPOL", kTypeInt32, 0, "Сетевой код организации-получателя"},
    {"KVK", kTypeText, 10, "Код ведомственной классификации"},
    {"S101", kLayoutSum, 0, "Доходы специального фонда по коду 25010100"},
    {"S102", kLayoutSum, 0, "Доходы специального фонда по коду 25010200"},
    {"S103", kLayoutSum, 0, "Доходы специального фонда по коду 25010300"},
    {"S104", kLayoutSum, 0, "Доходы специального фонда по коду 25010400"},
    {"S201", kLayoutSum, 0, "Доходы специального фонда по коду 25020100"},
    {"S202", kLayoutSum, 0, "Доходы специального фонда по коду 25020200"},
    {"S203", kLayoutSum, 0, "Доходы специального фонда по коду 25020300"},
    {"S204", kLayoutSum, 0, "Доходы специального фонда по коду 25020400"},
    {"SK", kByteCode, 0, "Вид росписи"},
    {"SRK", kByteCode, 0, "Уровень распорядителя"},
    {"SUTV1", kLayoutSum, 0, "Помесячный план, сумма за январь"},
    {"SUTV2", kLayoutSum, 0, "Помесячный план, сумма за февраль"},
    {"SUTV3", kLayoutSum, 0, "Помесячный план, сумма за март"},
    {"SUTV4", kLayoutSum, 0, "Помесячный план, сумма за апрель"},
    {"SUTV5", kLayoutSum, 0, "Помесячный план, сумма за май"},
    {"SUTV6", kLayoutSum, 0, "Помесячный план, сумма за июнь"},
    {"SUTV7", kLayoutSum, 0, "Помесячный план, сумма за июль"},
    {"SUTV8", kLayoutSum, 0, "Помесячный план, сумма за август"},
    {"SUTV9", kLayoutSum, 0, "Помесячный план, сумма за сентябрь"},
    {"SUTV10", kLayoutSum, 0, "Помесячный план, сумма за октябрь"},
    {"SUTV11", kLayoutSum, 0, "Помесячный план, сумма за ноябрь"},
    {"SUTV12", kLayoutSum, 0, "Помесячный план, сумма за декабрь"},
    {"SUTVD", kLayoutSum, 0, "Годовая смета, другие источники доходов (специальный фонд)"},
    {"SUTVG", kLayoutSum, 0, "Годовая смета, общий фонд"},
    {"SUTVI", kLayoutSum, 0, "Годовая смета, прочие доходы (специальный фонд)"},
    {"SUTVR", kLayoutSum, 0, "Помесячный план, сумма за год"},
    {"SUTVS", kLayoutSum, 0, "Годовая смета, услуги бюджетных учреждений (специальный фонд)"},
    {"SUTVSG", kLayoutSum, 0, "Годовая смета, специальный фонд"},
    {"UDK", kByteCode, 0, "Код казначейства"},
    {"VDK", kByteCode, 0, "Код отделения казначейства"},
};

constexpr LayoutField kEstimateRevenueCode = {"KDB", kTypeText, 30, "Код доходов бюджета (КДБ)"};
constexpr LayoutField kChangeRevenueCode = {"KDB", kTypeText, 10, "Код доходов бюджета (КДБ)"};

// What only the change layout has.
constexpr LayoutField kChangeFields[] = {
    {"BASIS", kTypeText, 1000, "Основание изменения"},
    {"COMENT", kTypeText, 255, "Комментарий"},
    {"DAT", kTypeDate, 0, "Дата справки об изменениях"},
    {"NOM", kTypeText, 10, "Номер справки об изменениях"},
    {"NR", kTypeInt16, 0, "Номер реестра изменений"},
    {"SPRTYPE", kByteCode, 0, "Вид справки: 1 Министерства финансов, 2 главного распорядителя, 0 не указан"},
};

// The fields of one layout with their names and storage, made once while the library loads.
class Layout {
public:
    Layout(const char* prefix, const LayoutField& revenueCode, std::span<const LayoutField> own = {}) {
        Add(prefix, kSharedFields[0]);
        Add(prefix, revenueCode);
        for (size_t i = 1; i < std::size(kSharedFields); ++i) Add(prefix, kSharedFields[i]);
        for (const LayoutField& field : own) Add(prefix, field);
    }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    std::vector<FdHead*> Entries() {
        std::vector<FdHead*> entries;
        for (MeroFD& field : fields_) entries.push_back(&field);
        return entries;
    }

private:
    void Add(const char* prefix, const LayoutField& field) {
        names_.push_back(std::string(prefix) + field.suffix);
        const size_t bytes = field.type == kTypeText ? TextBytes(field.length) : sizeof(int64_t);
        storage_.emplace_back((bytes + sizeof(int64_t) - 1) / sizeof(int64_t), 0);
        const uint8_t decimals = field.type == kLayoutSum ? kLayoutSumDecimals : 0;
        fields_.push_back(DataField(names_.back().c_str(), storage_.back().data(), field.type, field.length, decimals,
                                    field.caption));
    }

    std::deque<std::string> names_;
    std::deque<std::vector<int64_t>> storage_;
    std::deque<MeroFD> fields_;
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
    static Layout layout("IMPSMT_", kEstimateRevenueCode);
    return layout.Entries();
}

std::vector<FdHead*> ChangeLayoutEntries() {
    static Layout layout("IMPCHS_", kChangeRevenueCode, kChangeFields);
    return layout.Entries();
}

}  // namespace velta::estimates
