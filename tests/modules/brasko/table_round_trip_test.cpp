// Every table the obligation modules define keeps one record of every field through the table
// service: each field has a value type the platform knows, and what is written comes back.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "obligation_tables.h"
#include "platform/platform.h"
#include "storage/field_codec.h"
#include "tables/base_service.h"
#include "values/field_storage.h"

// This program's own names for the working tables each module names.
velta::TableDescr velta::obligations::g_tmKekvTable = velta::obligations::CommitmentKekvTable("tmKEKV");
velta::TableDescr velta::obligations::g_rubAnlTable = velta::obligations::AnalyticsSumsTable("tRubAnl");

namespace velta::test {
namespace {

namespace ob = obligations;

// A value of the field's type that uses every byte of its width, different for each position.
void Fill(MeroFD& field, int position) {
    const size_t bytes = storage::StorageBytes(field);
    if (field.type == kTypeText) {
        const std::string text = std::string("Ї") + field.name;
        const size_t characters = field.length < 1 ? 0 : field.length - 1;  // "Ї" is one of them
        std::snprintf(static_cast<char*>(field.storage), bytes, "%s", text.substr(0, 2 + characters).c_str());
        return;
    }
    if (field.type == kTypeBytes) {
        auto* out = static_cast<unsigned char*>(field.storage);
        for (size_t i = 0; i < bytes; ++i)
            out[i] = static_cast<unsigned char>(static_cast<size_t>(position) * 31 + i * 7 + 1);
        return;
    }
    // Amounts are exact up to 2^52 - 1 scaled; every other number fills its width.
    const int64_t pattern =
        values::IsScaledType(field.type) ? 0x000F334455667788 : 0x1122334455667788 >> (64 - 8 * bytes);
    ASSERT_TRUE(values::WriteStoredInteger(field.storage, field.type, pattern - position)) << field.name;
}

std::string Value(const MeroFD& field) {
    if (field.type == kTypeText) return static_cast<const char*>(field.storage);
    return {static_cast<const char*>(field.storage), storage::StorageBytes(field)};
}

class TableRoundTripTest : public HostTest {
protected:
    void SetUp() override { StartHost(); }
    host::BaseServiceObject& Service() { return Host().platform().baseService(); }
};

TEST_F(TableRoundTripTest, EveryFieldOfEveryTableComesBackAsWritten) {
    TableDescr* const tables[] = {&ob::g_rubFinTable, &ob::g_rubFkekTable,  &ob::g_tRubFkekTable, &ob::g_tmKekvTable,
                                  &ob::g_rubDTable,   &ob::g_rubRecTable,   &ob::g_rubKekvTable,  &ob::g_bnkDocRTable,
                                  &ob::g_rfoGrpTable, &ob::g_fDocSPayTable, &ob::g_finAnlTable,   &ob::g_tFinAnlTable,
                                  &ob::g_rubAnlTable, &ob::g_prdDocUsrTable};
    for (TableDescr* table : tables) {
        SCOPED_TRACE(table->name);
        ASSERT_EQ(Service().Open(table, 2), 1);
        std::vector<MeroFD*> fields;
        for (MeroFD* const* field = table->fields; *field != nullptr; ++field) fields.push_back(*field);
        std::vector<std::string> written;
        for (size_t i = 0; i < fields.size(); ++i) {
            EXPECT_NE(ClassOfFieldType(fields[i]->type), kClassOther)
                << fields[i]->name << " has type " << fields[i]->type << ", which is no value type";
            Fill(*fields[i], static_cast<int>(i));
            written.push_back(Value(*fields[i]));
        }
        ASSERT_EQ(Service().Insert(table), 1);
        for (MeroFD* field : fields) std::memset(field->storage, 0, storage::StorageBytes(*field));
        Service().Top(table);
        ASSERT_EQ(Service().Next(table), 1);
        for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(Value(*fields[i]), written[i]) << fields[i]->name;
        Service().Close(table);
    }
}

}  // namespace
}  // namespace velta::test
