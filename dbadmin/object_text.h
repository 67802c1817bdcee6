// The stored text of a server object turned into the command that creates it in one database:
// table names written "~NAME~" or after "/*TABLE*/" resolved by the table registry, and the
// object's kind and name taken from the head of its CREATE statement.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velta::penrook {

// The object kinds of SQLSpr_Type.
inline constexpr int kProcedureText = 1;
inline constexpr int kViewText = 2;
inline constexpr int kTriggerText = 3;
inline constexpr int kCommandText = 4;

// What the registry knows of one table: its kind (RstDb_Type) and, when it has a usage row, the
// usage mask of the firms (bit firm - 1, the lowest bit of a byte first).
struct RegistryRow {
    int type = 0;
    std::optional<std::vector<uint8_t>> usage;
};
// The registry's row of a table by its upper-case name; none for an unregistered table.
using RegistryLookup = std::function<std::optional<RegistryRow>(const std::string& key)>;

// What the rebuild of one database knows while it prepares texts.
struct SqlObjectContext {
    unsigned firm = 0;              // 0: the general database
    std::string generalName;        // the general database or schema (ServerDSN of the root)
    std::string firmName;           // the firm's database or schema (ServerDSN of its DSN file)
    bool sqlServer = false;         // objects live under "dbo."
    bool qualifiedTriggers = true;  // false where the server keeps a trigger in its table's schema
    RegistryLookup registry;        // empty when the registry could not be read
};

// The name under which an object of the context's firm reaches a table: selector 1 qualifies the
// general database's tables, 0 the firm's own.
std::string ResolveTableName(const SqlObjectContext& context, const std::string& name, int selector);

struct PreparedObject {
    std::string command;
    std::string name;  // qualified; empty for a plain command or a text without a head
    int kind = 0;      // 0 nothing but control characters, 2 a function, else 1
};

// The command and the object's name of a stored text of the given SQLSpr_Type.
PreparedObject PrepareObjectText(const std::string& text, int type, const SqlObjectContext& context);

}  // namespace velta::penrook
