// Profile (INI) files as the installation's files are written: sections and keys compared without
// case, values trimmed and unquoted, comments after ';' at a line's start. Edits change only the
// lines concerned and keep the rest of the file as it was; a save replaces the file whole.
// A file that is no text (it holds a zero byte) and a value over 32,767 characters read as
// missing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velta::penrook {

inline constexpr size_t kMaxProfileValue = 32767;

class Profile {
public:
    // The file's profile; an empty one when the file is missing, unreadable or no text.
    static Profile Read(const std::filesystem::path& file);

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::string Value(std::string_view section, std::string_view key, std::string_view fallback) const;
    std::vector<std::string> SectionNames() const;
    // The section's entries as written ("key=value", or a line without "="), comments left out;
    // nullopt when there is no such section.
    std::optional<std::vector<std::string>> SectionLines(std::string_view section) const;

    // Sets the key, adding it at the end of its section and the section at the end of the file.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // Writes a temporary file beside `file` and renames it over it, so a failed save keeps the old
    // file; false when it failed.
    bool Save(const std::filesystem::path& file) const;

private:
    std::vector<std::string> lines_;
    bool crlf_ = false;
};

// The key and the value of an entry line; nullopt without "=".
std::optional<std::pair<std::string, std::string>> SplitEntry(std::string_view line);

}  // namespace velta::penrook
