/*
 * Reads table file paths and data source strings into a DatabaseId, and writes a DatabaseId as one
 * canonical name. Both parsers go through DatabaseOfFolders, which takes the alias before the
 * first colon and looks for a firm folder below DAT; an unknown alias or a missing colon gives no
 * result. Paths that differ only in letter case or separators therefore end in the same name.
 */
#include "storage/catalogue_path.h"

#include <cstdio>
#include <vector>

namespace velta::storage {

namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The second argument must already be in upper case; only ASCII letters of the first are folded.
bool EqualsUpper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (Upper(text[i]) != upper[i]) return false;
    }
    return true;
}

// Empty parts are dropped, so "DAT//FIRM_007/" gives two parts. The loop runs one step past the
// end to close the last one.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// FIRM_ followed by digits; FIRM_000 is not a firm.
std::optional<uint32_t> FirmOfFolder(std::string_view folder) {
    constexpr std::string_view kPrefix = "FIRM_";
    // At most nine digits are allowed, and 999999999 still fits in 32 bits, so the sum below
    // cannot overflow.
    if (folder.size() <= kPrefix.size() || folder.size() > kPrefix.size() + 9 ||
        !EqualsUpper(folder.substr(0, kPrefix.size()), kPrefix)) {
        return std::nullopt;
    }
    uint32_t firm = 0;
    for (char c : folder.substr(kPrefix.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        firm = firm * 10 + static_cast<uint32_t>(c - '0');
    }
    if (firm == 0) return std::nullopt;
    return firm;
}

std::optional<DatabaseId> DatabaseOfFolders(std::string_view name, bool lastIsFile) {
    const size_t colon = name.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view alias = name.substr(0, colon);
    std::vector<std::string_view> folders = SplitPath(name.substr(colon + 1));
    // The last part of a table path is the file itself: QZSRV:DAT\FIRM_007 is firm 7 as a data
    // source, but the root as a table file.
    if (lastIsFile && !folders.empty()) folders.pop_back();
    if (EqualsUpper(alias, "QZLOC")) return DatabaseId{Alias::kLocal, 0};
    if (EqualsUpper(alias, "QZSYS")) return DatabaseId{Alias::kSystem, 0};
    if (!EqualsUpper(alias, "QZSRV")) return std::nullopt;
    if (folders.size() >= 2 && EqualsUpper(folders[0], "DAT")) {
        // A second folder that is not a firm's falls through to the root.
        if (auto firm = FirmOfFolder(folders[1])) return DatabaseId{Alias::kServer, *firm};
    }
    return DatabaseId{Alias::kServer, 0};
}

}  // namespace

std::string DatabaseId::Name() const {
    switch (alias) {
        case Alias::kLocal:
            return "QZLOC:";
        case Alias::kSystem:
            return "QZSYS:";
        case Alias::kServer:
            break;
    }
    if (firm == 0) return "QZSRV:DAT";
    char name[32];
    std::snprintf(name, sizeof name, "QZSRV:DAT\\FIRM_%03u", firm);
    return name;
}

std::optional<DatabaseId> DatabaseOfTableFile(std::string_view file) { return DatabaseOfFolders(file, true); }

std::optional<DatabaseId> DatabaseOfDataSource(std::string_view dataSource) {
    constexpr std::string_view kPrefix = "DSQ=";
    // The prefix is optional and matches in any letter case.
    if (dataSource.size() >= kPrefix.size() && EqualsUpper(dataSource.substr(0, kPrefix.size()), kPrefix)) {
        dataSource.remove_prefix(kPrefix.size());
    }
    return DatabaseOfFolders(dataSource, false);
}

}  // namespace velta::storage
