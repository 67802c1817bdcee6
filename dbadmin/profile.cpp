/*
 * Holds a text file in memory as a list of lines without their endings and answers each question
 * by scanning that list, so an edit shows in the next read. Read fills the list and notes the line
 * ending, Set rewrites or inserts one line, and Save writes the list out with that ending. Value
 * looks through what SectionLines gathers, while Set walks the raw lines itself because it needs
 * their positions.
 */
#include "profile.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "velta/abi/ascii_case.h"

namespace velta::penrook {

namespace {

// The result is a view into the caller's text and must not outlive it. Text of blanks alone
// returns early, since substr would throw on a start of npos.
std::string_view Trim(std::string_view text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The section a line opens, or nullopt.
std::optional<std::string_view> SectionOf(std::string_view line) {
    std::string_view text = Trim(line);
    if (text.empty() || text.front() != '[') return std::nullopt;
    // The name ends at the first ']': in "[ab]" it stands at 3, so 2 characters are taken from
    // position 1. Without a ']' the rest of the line is the name.
    size_t close = text.find(']');
    return Trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

bool IsComment(std::string_view line) {
    std::string_view text = Trim(line);
    return !text.empty() && text.front() == ';';
}

std::string Unquoted(std::string_view value) {
    // At least two characters are needed, or a lone quote would count as both its own start and
    // end. Unlike quotes at the two ends stay in the value.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

}  // namespace

// Splits at the first '=', so "a=b=c" gives "a" and "b=c". The value is trimmed before its quotes
// go, which keeps blanks inside the quotes.
std::optional<std::pair<std::string, std::string>> SplitEntry(std::string_view line) {
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return std::pair{std::string(Trim(line.substr(0, equals))), Unquoted(Trim(line.substr(equals + 1)))};
}

Profile Profile::Read(const std::filesystem::path& file) {
    Profile profile;
    std::ifstream in(file, std::ios::binary);
    if (!in) return profile;
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    // Tested before a line is stored, so the profile returned here is still empty.
    if (text.find('\0') != std::string::npos) return profile;
    // One CRLF anywhere makes Save end every line with CRLF.
    profile.crlf_ = text.find("\r\n") != std::string::npos;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // getline splits at the line feed only, so the carriage return of a CRLF file is still on
        // the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        profile.lines_.push_back(std::move(line));
    }
    return profile;
}

std::optional<std::vector<std::string>> Profile::SectionLines(std::string_view section) const {
    std::optional<std::vector<std::string>> entries;
    bool inside = false;
    for (const std::string& line : lines_) {
        if (auto name = SectionOf(line)) {
            inside = ascii::SameName(*name, section);
            // Sections of the same name are read as one, in file order: a repeated header must not
            // empty what the first one gathered.
            if (inside && !entries) entries.emplace();
        } else if (inside && !Trim(line).empty() && !IsComment(line)) {
            entries->emplace_back(Trim(line));
        }
    }
    return entries;
}

std::optional<std::string> Profile::Value(std::string_view section, std::string_view key) const {
    auto entries = SectionLines(section);
    if (!entries) return std::nullopt;
    for (const std::string& line : *entries) {
        auto entry = SplitEntry(line);
        if (entry && ascii::SameName(entry->first, key)) {
            // The first entry of the key decides: when its value is too long, later entries of the
            // same key are not tried.
            if (entry->second.size() > kMaxProfileValue) return std::nullopt;
            return entry->second;
        }
    }
    return std::nullopt;
}

std::string Profile::Value(std::string_view section, std::string_view key, std::string_view fallback) const {
    return Value(section, key).value_or(std::string(fallback));
}

std::vector<std::string> Profile::SectionNames() const {
    std::vector<std::string> names;
    for (const std::string& line : lines_) {
        if (auto name = SectionOf(line)) names.emplace_back(*name);
    }
    return names;
}

void Profile::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string entry = std::string(key) + "=" + std::string(value);
    bool inside = false;
    std::optional<size_t> sectionEnd;  // after the section's last entry
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (auto name = SectionOf(lines_[i])) {
            inside = ascii::SameName(*name, section);
            // An empty section takes its first entry right below its header.
            if (inside && !sectionEnd) sectionEnd = i + 1;
            continue;
        }
        if (!inside) continue;
        auto existing = SplitEntry(lines_[i]);
        if (existing && ascii::SameName(existing->first, key)) {
            lines_[i] = entry;
            return;
        }
        // Blank lines do not move the insertion point. With "[a]", "x=1", "" and "[b]", setting y
        // in a leaves it at 2, so the entry goes under "x=1" and before the blank line.
        if (!Trim(lines_[i]).empty()) sectionEnd = i + 1;
    }
    if (sectionEnd) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), entry);
        return;
    }
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(entry);
}

bool Profile::Save(const std::filesystem::path& file) const {
    std::filesystem::path temporary = file;
    // The process id in the name keeps two processes that save the same file from writing to one
    // temporary.
    temporary += ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines_) out << line << (crlf_ ? "\r\n" : "\n");
        // Flushed before the rename, so that a failed write is noticed while the old file is still
        // in place. The block's end closes the stream before the rename.
        if (!out.flush()) {
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace velta::penrook
