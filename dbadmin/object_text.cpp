/*
 * Turns a stored object text into a command for one database. PrepareObjectText skips leading
 * control characters, has the marked table names replaced through ResolveTableName, and then looks
 * for a CREATE head in the result. Where the head fits the requested type, the object's name is
 * taken from it and, if an owner applies, qualified in both the command and the returned name. The
 * registry row and the selector together decide whether a table name gets a database prefix.
 */
#include "object_text.h"

#include <cctype>
#include <string_view>

#include "velta/abi/ascii_case.h"

namespace velta::penrook {

namespace {

constexpr std::string_view kTableMarker = "/*TABLE*/";
constexpr size_t kRegistryKeyWidth = 14;

// The unsigned cast keeps bytes from 0x80 up from comparing as negative and so passing for control
// characters.
bool IsControl(char c) { return static_cast<unsigned char>(c) < ' '; }
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsAsciiAlnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool IsWordChar(char c) { return IsAsciiAlnum(c) || c == '_'; }

bool FirmUsesTable(const RegistryRow& row, unsigned firm) {
    if (!row.usage || firm == 0) return false;
    // Firm 10 is bit 1 of byte 1: 9 / 8 = 1 and 9 % 8 = 1. A mask too short for the firm means the
    // table is not used.
    const size_t byte = (firm - 1) / 8;
    return byte < row.usage->size() && (((*row.usage)[byte] >> ((firm - 1) % 8)) & 1U) != 0;
}

// Whether the registry makes the table one to qualify, starting from the selector's default.
bool Qualified(const SqlObjectContext& context, const std::optional<RegistryRow>& row, int selector) {
    // An unregistered table or a type not listed below keeps this default: qualified for selector
    // 1, bare for selector 0.
    bool qualify = selector != 0;
    if (!row) return qualify;
    switch (row->type) {
        case 1:
            // The firm's mask decides where the table lives. If the firm uses it, only selector 0
            // qualifies it, with the firm's name; if not, only selector 1 does, with the general
            // one.
            qualify = FirmUsesTable(*row, context.firm) ? selector == 0 : selector == 1;
            break;
        case 2:
        case 5:
        case 9:
            qualify = selector == 0;
            break;
        case 3:
            qualify = selector == 1;
            break;
        case 6:
            if (context.firm != 0) qualify = selector == 0;
            break;
        default:
            break;
    }
    return qualify;
}

// The position after blanks and comments ("--" to the end of the line, "/* */") from `at`.
size_t SkipBlanksAndComments(std::string_view text, size_t at) {
    while (at < text.size()) {
        if (IsBlank(text[at])) {
            ++at;
        } else if (text.substr(at, 2) == "--") {
            const size_t end = text.find('\n', at);
            at = end == std::string_view::npos ? text.size() : end + 1;
        } else if (text.substr(at, 2) == "/*") {
            const size_t end = text.find("*/", at + 2);
            at = end == std::string_view::npos ? text.size() : end + 2;
        } else {
            break;
        }
    }
    return at;
}

// The whole word at `at` (letters, digits, "_"); empty when none starts there.
std::string_view WordAt(std::string_view text, size_t at) {
    size_t end = at;
    while (end < text.size() && IsWordChar(text[end])) ++end;
    return text.substr(at, end - at);
}

struct ObjectHead {
    // A view into the searched command, valid only while that string is unchanged.
    std::string_view keyword;  // FUNCTION, PROCEDURE, PROC, VIEW or TRIGGER as written
    size_t nameAt = 0;
    size_t nameLength = 0;
};

// The head "CREATE [OR REPLACE] <kind> <name>" of a command, outside comments.
std::optional<ObjectHead> FindObjectHead(std::string_view command) {
    size_t at = SkipBlanksAndComments(command, 0);
    std::string_view word = WordAt(command, at);
    if (!ascii::SameName(word, "CREATE")) return std::nullopt;
    at = SkipBlanksAndComments(command, at + word.size());
    word = WordAt(command, at);
    if (ascii::SameName(word, "OR")) {
        at = SkipBlanksAndComments(command, at + word.size());
        word = WordAt(command, at);
        if (!ascii::SameName(word, "REPLACE")) return std::nullopt;
        at = SkipBlanksAndComments(command, at + word.size());
        word = WordAt(command, at);
    }
    ObjectHead head;
    head.keyword = word;
    // In "CREATE PROC Foo(@a int)" the name starts at 12 and has length 3. A dot or quote does not
    // end it, so a written schema stays part of the name.
    at += word.size();
    while (at < command.size() && IsBlank(command[at])) ++at;
    head.nameAt = at;
    while (at < command.size() && !IsBlank(command[at]) && command[at] != '(' && command[at] != ';') ++at;
    head.nameLength = at - head.nameAt;
    return head;
}

bool KeywordFitsType(std::string_view keyword, int type) {
    switch (type) {
        case kProcedureText:
            return ascii::SameName(keyword, "FUNCTION") || ascii::SameName(keyword, "PROCEDURE") ||
                   ascii::SameName(keyword, "PROC");
        case kViewText:
            return ascii::SameName(keyword, "VIEW");
        case kTriggerText:
            return ascii::SameName(keyword, "TRIGGER");
        // A plain command fits no keyword, so it never gets a name.
        default:
            return false;
    }
}

// The command with the table names resolved (selector 1).
std::string ResolveTableNames(std::string_view text, const SqlObjectContext& context) {
    std::string command;
    auto resolved = [&](const std::string& name) {
        // An empty name adds nothing, so "~~" vanishes from the command.
        if (!name.empty()) command += ResolveTableName(context, name, 1);
    };
    size_t at = 0;
    while (at < text.size()) {
        if (ascii::SameName(text.substr(at, kTableMarker.size()), kTableMarker)) {
            at += kTableMarker.size();
            std::string name;
            bool quoted = false;
            for (; at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '"'); ++at) {
                if (text[at] == '"')
                    quoted = true;
                else
                    name += text[at];
            }
            // Quotes are dropped while reading and put back around the whole name, so that
            // ResolveTableName sees the name as quoted and quotes its answer.
            resolved(quoted && !name.empty() ? '"' + name + '"' : name);
        } else if (text[at] == '~') {
            size_t end = at + 1;
            while (end < text.size() && (IsAsciiAlnum(text[end]) || text[end] == '"')) ++end;
            const std::string run(text.substr(at + 1, end - at - 1));
            // A closing "~" or the end of the text makes the run a table name. With any other
            // character behind it the "~" was no marker, and all of it is copied unchanged.
            if (end >= text.size() || text[end] == '~') {
                resolved(run);
            } else {
                command += '~' + run + text[end];
            }
            // Can lie one past the end when the text ran out, which the comparisons with size()
            // below allow for.
            at = end + 1;
        } else {
            command += text[at++];
            continue;
        }
        // The character after a resolved name is taken as it stands.
        if (at < text.size()) command += text[at++];
    }
    return command;
}

}  // namespace

std::string ResolveTableName(const SqlObjectContext& context, const std::string& name, int selector) {
    // The general database takes names exactly as written, without upper case or a registry
    // lookup.
    if (context.firm == 0) return name;
    const bool quoted = !name.empty() && name.front() == '"';
    std::string bare = name.substr(quoted ? 1 : 0);
    if (!bare.empty() && bare.back() == '"') bare.pop_back();
    bare = ascii::Upper(bare);
    // Drops a written prefix up to the last dot and keeps at most 14 characters after it; a name
    // without a dot keeps its full length.
    if (const size_t dot = bare.rfind('.'); dot != std::string::npos) bare = bare.substr(dot + 1, kRegistryKeyWidth);
    // Without a registry the table counts as unregistered, so the selector alone decides.
    const std::optional<RegistryRow> row = context.registry ? context.registry(bare) : std::nullopt;
    if (quoted) bare = '"' + bare + '"';
    const std::string& database = selector == 1 ? context.generalName : context.firmName;
    // A catalogue without a database name keeps every table in one place.
    if (!Qualified(context, row, selector) || database.empty()) return bare;
    // For an unregistered "clients" written in quotes, selector 1, general name MAIN and sqlServer
    // set, the result is MAIN.dbo."CLIENTS", the quotes around the table alone.
    return database + "." + (context.sqlServer ? "dbo." : "") + bare;
}

PreparedObject PrepareObjectText(const std::string& text, int type, const SqlObjectContext& context) {
    PreparedObject prepared;
    size_t start = 0;
    while (start < text.size() && IsControl(text[start])) ++start;
    // Kind stays 0 here. Spaces are not control characters, so a text of one space is still a
    // command of kind 1.
    if (start == text.size()) return prepared;
    prepared.kind = 1;
    prepared.command = ResolveTableNames(std::string_view(text).substr(start), context);
    // Searched after the table names are resolved, so that the offsets fit the string that is
    // changed below.
    const std::optional<ObjectHead> head = FindObjectHead(prepared.command);
    // The command is still returned, with an empty name, when the head is missing or of another
    // kind.
    if (!head || !KeywordFitsType(head->keyword, type) || head->nameLength == 0) return prepared;
    if (ascii::SameName(head->keyword, "FUNCTION")) prepared.kind = 2;
    prepared.name = prepared.command.substr(head->nameAt, head->nameLength);
    const bool qualified = type != kTriggerText || context.qualifiedTriggers;
    const std::string owner = context.sqlServer ? std::string("dbo") : context.firmName;
    // The name then stays as written in the head, and the command is left alone.
    if (!qualified || owner.empty()) return prepared;
    // With firm name F10 and no sqlServer, "CREATE VIEW V1 AS" becomes "CREATE VIEW F10.V1 AS" and
    // the name F10.V1. The insertion may move the string's memory, so head->keyword must not be
    // read after it.
    prepared.command.insert(head->nameAt, owner + ".");
    prepared.name = owner + "." + prepared.name;
    return prepared;
}

}  // namespace velta::penrook
