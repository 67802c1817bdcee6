// BdjXML: the export key, twenty codes, twenty names and twenty path texts, the four sums, the year
// and the period.
#include "export_tables.h"

#include <array>

#include "budget_fields.h"

namespace velta::budget {

// Receives one export row; MakeFields binds the columns to its members by address.
BdjXmlRecord g_bdjXml;

namespace {

// The key, three texts per path level and seven closing columns: with 20 levels that is 1 + 60 + 7
// = 68. It must match the number of entries MakeFields writes, or the array would overflow or keep
// blank fields.
constexpr int kFieldCount = 1 + 3 * kExportPathLevels + 7;
// Must hold the longest stem, its digits and the terminator. The caption for names takes 24 bytes
// in UTF-8, so with two digits it needs 27.
constexpr int kNameBytes = 48;

// The name and caption of the path fields: a stem followed by the level number 1 .. 20.
struct PathNames {
    // The first index picks the kind of text: 0 code, 1 name, 2 path text.
    char names[3][kExportPathLevels][kNameBytes];
    char captions[3][kExportPathLevels][kNameBytes];
};

// Writes one or two digits without a leading zero, so 7 gives BdjXML_CD7 and 12 gives BdjXML_CD12.
// Numbers must lie between 0 and 99.
constexpr void Numbered(char* out, const char* stem, int number) {
    int at = 0;
    while (stem[at] != '\0') {
        out[at] = stem[at];
        ++at;
    }
    if (number >= 10) out[at++] = static_cast<char>('0' + number / 10);
    out[at++] = static_cast<char>('0' + number % 10);
    out[at] = '\0';
}

constexpr PathNames MakePathNames() {
    constexpr const char* kStems[3] = {"BdjXML_CD", "BdjXML_NM", "BdjXML_ST"};
    constexpr const char* kCaptions[3] = {"Код", "Наименование", "Строка"};
    PathNames names{};
    for (int kind = 0; kind < 3; ++kind)
        for (int level = 0; level < kExportPathLevels; ++level) {
            Numbered(names.names[kind][level], kStems[kind], level + 1);
            Numbered(names.captions[kind][level], kCaptions[kind], level + 1);
        }
    return names;
}

// The fields keep pointers into these arrays, so they must live as long as the table.
constexpr PathNames kPathNames = MakePathNames();

// Columns run kind by kind, not level by level: the code of level 3 is at position 3, its name at
// 23 and its path text at 43.
constexpr std::array<MeroFD, kFieldCount> MakeFields() {
    std::array<MeroFD, kFieldCount> fields{};
    int at = 0;
    fields[at++] = StoredField("BdjXML_Rcd", "ИД объекта XML", &g_bdjXml.rcd, kInt32);
    for (int level = 0; level < kExportPathLevels; ++level)
        fields[at++] = TextField(kPathNames.names[0][level], kPathNames.captions[0][level], g_bdjXml.cd[level]);
    for (int level = 0; level < kExportPathLevels; ++level)
        fields[at++] = TextField(kPathNames.names[1][level], kPathNames.captions[1][level], g_bdjXml.nm[level]);
    for (int level = 0; level < kExportPathLevels; ++level)
        fields[at++] = TextField(kPathNames.names[2][level], kPathNames.captions[2][level], g_bdjXml.st[level]);
    fields[at++] = BudgetSum("BdjXML_Plan", "Сумма плана", &g_bdjXml.plan);
    fields[at++] = BudgetSum("BdjXML_Fact", "Сумма факта", &g_bdjXml.fact);
    fields[at++] = BudgetSum("BdjXML_FactO", "Сумма факта за предыдущий год", &g_bdjXml.factO);
    fields[at++] = BudgetSum("BdjXML_Delt", "Сумма отклонения", &g_bdjXml.delt);
    fields[at++] = StoredField("BdjXML_Year", "Год", &g_bdjXml.year, kInt16);
    fields[at++] = StoredField("BdjXML_MonthB", "Дата начала периода", &g_bdjXml.monthB, kDate);
    fields[at++] = StoredField("BdjXML_MonthE", "Дата окончания периода", &g_bdjXml.monthE, kDate);
    return fields;
}

std::array<MeroFD, kFieldCount> g_fields = MakeFields();

// Collects the addresses of the fields in array order, so list positions equal those in
// MakeFields.
constexpr FieldList<kFieldCount> MakeList() {
    FieldList<kFieldCount> list{};
    for (int i = 0; i < kFieldCount; ++i) list.fields[i] = &g_fields[i];
    return list;
}

constexpr FieldList<kFieldCount> g_list = MakeList();
// 1 BdjXML_Rcd.
constexpr uint8_t kIndexes[] = {0x01, 1, Duplicates(1), 0};

}  // namespace

TableDescr g_bdjXmlTable =
    TableDefinition("BdjXML", "БД бюджета XML", kTableFile, g_list, "QZSRV:\\DAT\\BDJXML.DT", kIndexes);

}  // namespace velta::budget
