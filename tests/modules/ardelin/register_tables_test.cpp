// The register's tables as the register and the commitment editor lay them out: their columns
// with their types, and their indexes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "obligation_tables.h"
#include "storage/table_schema.h"
#include "table_definition.h"

// The commitment editor's KEKV lines under the name the register reads.
velta::TableDescr velta::obligations::g_tmKekvTable = velta::obligations::CommitmentKekvTable("tmKEKV");

namespace velta::test {
namespace {

namespace ob = obligations;

// "name type": int8, int16, int32, date, sum N (decimals) or text N (characters).
std::vector<std::string> Columns(const TableDescr& table) {
    std::vector<std::string> columns;
    // The field list is an array of pointers ended by a null pointer; a table description without
    // that end would be read past its last field.
    for (MeroFD* const* field = table.fields; *field != nullptr; ++field) {
        const MeroFD& f = **field;
        std::string type;
        switch (f.type) {
            // Both one-byte kinds get the same text, so the expected lists cannot tell kInt8 from
            // kByte.
            case ob::kInt8:
            case ob::kByte:
                type = "int8";
                break;
            case kTypeInt16:
                type = "int16";
                break;
            case kTypeInt32:
                type = "int32";
                break;
            case kTypeDate:
                type = "date";
                break;
            case kTypeSum:
                // Sums carry their decimals and texts their length, so a change of precision or
                // size fails the comparison even when the type stays the same.
                type = "sum " + std::to_string(f.decimals);
                break;
            case kTypeText:
                type = "text " + std::to_string(f.length);
                break;
            default:
                // A type without a name here still yields a readable entry with its number, which
                // then shows up in the failed comparison.
                type = "type " + std::to_string(f.type);
        }
        columns.push_back(std::string(f.name) + " " + type);
    }
    return columns;
}

// "N unique|duplicates: column, column".
std::vector<std::string> Indexes(const TableDescr& table) {
    // The indexes are read from the schema that the storage layer derives from the description, so
    // this checks the derived result and not the raw description.
    const storage::TableSchema schema = storage::SchemaOf(table);
    std::vector<std::string> indexes;
    // Builds one line per index in schema order. The first index of RubD2 becomes "1 unique:
    // RubD_OuRcd, RubD_Year, RubD_Date, RubD_Nmr".
    for (const storage::IndexDefinition& index : schema.indexes) {
        std::string text = std::to_string(index.number) + (index.unique ? " unique:" : " duplicates:");
        for (size_t i = 0; i < index.columns.size(); ++i)
            text += (i == 0 ? " " : ", ") + schema.columns[index.columns[i]].name;
        indexes.push_back(text);
    }
    return indexes;
}

// One table with everything expected of it. The table is held by pointer because the descriptions
// are globals that outlive the cases, while the two lists use the text forms that Columns and
// Indexes produce.
struct TableCase {
    const TableDescr* table;
    const char* caption;
    std::vector<std::string> columns;
    std::vector<std::string> indexes;
};

TEST(RegisterTables, HaveTheirColumnsTypesAndIndexes) {
    // The unique indexes carry rules that other code leans on. In RubD2 the first one lets two
    // registers of an object and year share a day or a number, but not both, and the second keeps
    // record numbers distinct. The temporary table tmKEKV has no unique index, so it accepts
    // repeated values even in KEKV_Rcd.
    const TableCase cases[] = {
        {&ob::g_rubDTable,
         "Дни юр обязательств",
         {"RubD_Rcd int32", "RubD_OuRcd int16", "RubD_Year int16", "RubD_Date date", "RubD_Nmr int32"},
         {"1 unique: RubD_OuRcd, RubD_Year, RubD_Date, RubD_Nmr", "2 unique: RubD_Rcd",
          "3 duplicates: RubD_OuRcd, RubD_Date, RubD_Nmr"}},
        {&ob::g_rubRecTable,
         "Записи юр обязательств",
         {"RubRec_Rcd int32",     "RubRec_DRcd int32",     "RubRec_DcTpNum int8",  "RubRec_DcRcd int32",
          "RubRec_DtRub date",    "RubRec_RcdOU int16",    "RubRec_OpRcd int32",   "RubRec_DcCd text 100",
          "RubRec_KAgNm text 50", "RubRec_Grp int32",      "RubRec_DcDate date",   "RubRec_DcSm sum 6",
          "RubRec_KAgRcd int32",  "RubRec_KAgEg text 15",  "RubRec_CellX text 10", "RubRec_CellY text 10",
          "RubRec_Predm text 50", "RubRec_Other text 100", "RubRec_Vc int8",       "RubRec_DtD date",
          "RubRec_GrpHd int8",    "RubRec_FlgCls int8",    "RubRec_Err int8",      "RubRec_CdDoc int16",
          "RubRec_RcdTo int32",   "RubRec_DtDBg date",     "RubRec_CdSte int32",   "RubRec_PrZkp int8",
          "RubRec_CdUsr int32",   "RubRec_CdZkp text 50"},
         {"1 duplicates: RubRec_DRcd, RubRec_DcTpNum, RubRec_DcCd", "2 unique: RubRec_Rcd",
          "3 duplicates: RubRec_DcTpNum, RubRec_DcRcd", "4 duplicates: RubRec_DcTpNum, RubRec_DcRcd, RubRec_OpRcd",
          "5 duplicates: RubRec_KAgNm", "6 duplicates: RubRec_DtRub", "7 duplicates: RubRec_RcdOU, RubRec_DtRub",
          "8 duplicates: RubRec_Grp"}},
        {&ob::g_rubKekvTable,
         "Разноска по КЕКВ юр обязательств",
         {"RubKEK_Rcd int32", "RubKEK_RecRcd int32", "RubKEK_KEKRcd int32", "RubKEK_KEKNpp int16", "RubKEK_Year int16",
          "RubKEK_DRcd int32", "RubKEK_RcdOU int16", "RubKEK_Otz int16", "RubKEK_KEKSm sum 6", "RubKEK_OwP sum 6",
          "RubKEK_RegNum text 15", "RubKEK_RegDat date"},
         {"1 duplicates: RubKEK_RecRcd, RubKEK_KEKRcd", "2 unique: RubKEK_Rcd",
          "3 duplicates: RubKEK_DRcd, RubKEK_KEKRcd",
          "4 duplicates: RubKEK_RcdOU, RubKEK_Year, RubKEK_KEKNpp, RubKEK_Otz", "5 duplicates: RubKEK_KEKNpp",
          "6 duplicates: RubKEK_Year, RubKEK_KEKNpp, RubKEK_Otz", "7 duplicates: RubKEK_RecRcd, RubKEK_KEKNpp",
          "8 duplicates: RubKEK_KEKRcd"}},
        {&ob::g_tmKekvTable,
         "Темпо-база КЕКВ",
         {"KEKV_Cd text 50", "KEKV_KEKRcd int32", "KEKV_KEKVNpp int16", "KEKV_Otz int16", "KEKV_Rcd int32",
          "KEKV_Sm sum 6", "KEKV_Paid sum 6", "KEKV_Rest sum 6", "KEKV_OwP sum 6", "KEKV_RegNum text 15",
          "KEKV_RegDat date", "KEKV_EraseFlg int8", "sRub_KEKVNm text 50", "KEKV_RcdSCRK int32", "KEKV_SmSCRK sum 6"},
         {"1 duplicates: KEKV_Cd", "2 duplicates: KEKV_KEKRcd", "3 duplicates: KEKV_KEKVNpp, KEKV_Otz",
          "4 duplicates: KEKV_Rcd"}},
    };
    for (const TableCase& c : cases) {
        // Names the table in a failure message, since the checks below are the same lines for all
        // four tables.
        SCOPED_TRACE(c.table->name);
        EXPECT_STREQ(c.table->caption, c.caption);
        // Comparing whole vectors checks count and order too: a column that is added, dropped or
        // moved fails here, as does one that is renamed or given another type.
        EXPECT_EQ(Columns(*c.table), c.columns);
        // The index number is part of the text, so renumbering an index fails even when its
        // columns stay the same.
        EXPECT_EQ(Indexes(*c.table), c.indexes);
    }
}

// Covers the three stored tables; tmKEKV is left out. The doubled backslash in the literals is a
// single one in the path itself.
TEST(RegisterTables, LieUnderTheServerCatalogue) {
    EXPECT_STREQ(ob::g_rubDTable.file, "QZSRV:DAT\\RUBD2.DT");
    EXPECT_STREQ(ob::g_rubRecTable.file, "QZSRV:DAT\\RUBREC.DT");
    EXPECT_STREQ(ob::g_rubKekvTable.file, "QZSRV:DAT\\RUBKEKV.DT");
}

}  // namespace
}  // namespace velta::test
