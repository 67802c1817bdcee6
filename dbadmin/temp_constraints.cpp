/*
 * Finds leftover constraints by a name pattern in Oracle's ALL_CONSTRAINTS view and drops them one
 * by one. The data folder and firm lead to a connection's parameter list, whose driver must match
 * and whose ServerDSN names the owner to search. Three text fields carry each row found, and their
 * values are quoted into an ALTER TABLE statement run on the same data source. Any step that fails
 * ends the work silently.
 */
#include "temp_constraints.h"

#include "connect_params.h"
#include "field_builder.h"
#include "paths.h"
#include "platform_tables.h"
#include "velta/abi/ascii_case.h"
#include "velta/module.h"

namespace velta::penrook {

namespace {

constexpr uint16_t kNameWidth = 33;

// A text parameter of the list, empty when it has none.
std::string ListText(const std::string& list, const char* key) {
    TypedValue value{};
    // The value is a number that holds the text's address, so the type and a non-zero value are
    // checked before it is read as a pointer.
    if (rt::g_meroDB->GetConnectParam(list.c_str(), key, &value) != 0 || value.type != kVariantText || value.value == 0)
        return {};
    return reinterpret_cast<const char*>(value.value);
}

std::string Quoted(const MeroFD& field) {
    std::string quoted = "\"";
    // A quote inside the name is doubled so that it cannot end the identifier early: a"b becomes
    // "a""b".
    for (const char* c = static_cast<const char*>(field.storage); *c != '\0'; ++c)
        quoted += *c == '"' ? std::string("\"\"") : std::string(1, *c);
    return quoted + "\"";
}

// The three name fields of the constraints' rows, freed on every way out.
struct NameFields {
    MeroFD* owner = NewField(kTypeText, kNameWidth, 0, 0, "owner", nullptr);
    MeroFD* table = NewField(kTypeText, kNameWidth, 0, 0, "table_name", nullptr);
    MeroFD* constraint = NewField(kTypeText, kNameWidth, 0, 0, "constraint_name", nullptr);
    NameFields() = default;
    NameFields(const NameFields&) = delete;
    NameFields& operator=(const NameFields&) = delete;
    ~NameFields() {
        for (MeroFD* field : {owner, table, constraint}) FreeField(field);
    }
};

// Runs one statement that gives no rows on the data source; failures are not looked at.
void RunWithoutRows(const std::string& dataSource, const std::string& text) {
    // The statement returns no columns, so its field list is just the terminating null.
    MeroFD* const none[] = {nullptr};
    TableDescr* statement = DmSqlDataSet("DelC__CNV", none);
    if (statement == nullptr) return;
    if (XSetSQL(statement, dataSource.c_str(), text.c_str(), 0) != 0) XExecDataSet(statement, 0, 0);
    XDestroyDataSet(statement);
}

}  // namespace

void DropTempConstraints(const std::string& dataFolder, unsigned firm) {
    std::string folder = dataFolder;
    // The trailing backslash goes first, so that adding the firm's folder does not give two in a
    // row.
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    if (firm != 0) folder += "\\" + FirmFolder(firm);
    if (CatalogueConnection(folder) == nullptr) return;
    const std::string list = ListNameOf(folder);
    if (!ascii::SameName(ListText(list, "DRIVER"), "MERO.ORA")) return;
    const NameFields names;
    // The owner must be in the field before the bind below. The same field also receives the owner
    // column, which the query's condition keeps at this value.
    rt::g_meroFormat->SetText(names.owner, ListText(list, "ServerDSN").c_str());
    MeroFD* const fields[] = {names.owner, names.table, names.constraint, nullptr};
    MeroFD* const owner[] = {names.owner, nullptr};
    const std::string dataSource = "CONNECT=" + list;
    // Declared after the name fields, so it is released before them and never outlives the storage
    // its rows are read into.
    const HeldBase found(DmSqlDataSet("GetC__CNV", fields));
    // The pattern's underscores are literal: "_" alone would match any character.
    if (!found || XSetSQL(found.get(), dataSource.c_str(),
                          "select owner, table_name, constraint_name from ALL_CONSTRAINTS  where owner =:owner and "
                          "CONSTRAINT_name like 'C\\_C\\_\\_N\\_V\\_%' ESCAPE '\\'",
                          -1) == 0)
        return;
    if (XDataSetBind(found.get(), owner) == 0 || XExecDataSet(found.get(), 1, 1) == 0) return;
    XTop(found.get());
    // Each step refills the three fields. Owner ABC, table DOC and constraint C_C__N_V_1 give:
    // ALTER TABLE "ABC"."DOC" DROP CONSTRAINT "C_C__N_V_1" CASCADE.
    while (XNext(found.get()) != 0)
        RunWithoutRows(dataSource, "ALTER TABLE " + Quoted(*names.owner) + "." + Quoted(*names.table) +
                                       " DROP CONSTRAINT " + Quoted(*names.constraint) + " CASCADE");
}

}  // namespace velta::penrook
