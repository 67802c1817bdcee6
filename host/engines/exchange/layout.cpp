/*
 * Turns a layout template into a Layout, line by line. Each line is cut at its comment and split
 * into words, then goes to the reader for columns or the one for settings. The readers return an
 * empty text for success or the fault, and ParseLayout puts the line's number before it.
 * Duplicates are looked for once all columns are in, and the caller's Layout is replaced only when
 * everything holds.
 */
#include "layout.h"

#include <charconv>
#include <set>
#include <sstream>

namespace velta::exchange {

namespace {

// The messages in ReadSize spell out 254 and 20, so they must change together with these limits.
constexpr int kWidthMax = 254;
constexpr int kNumericWidthMax = 20;
constexpr int kDateWidth = 8;
constexpr int kLogicalWidth = 1;

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The whole word must be the number: "12x" stops early and fails, "+5" fails because from_chars
// takes no plus sign, and a value too large for int comes back as an error code.
bool ReadNumber(const std::string& text, int& out) {
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), out);
    return code == std::errc() && end == text.data() + text.size();
}

// Compared by range, so the answer is ASCII only and does not depend on the locale.
bool IsNamePart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsName(const std::string& name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name)
        if (!IsNamePart(c)) return false;
    return true;
}

// Width and decimals of a column: fixed for dates and logicals, given for the others.
std::string ReadSize(const std::vector<std::string>& words, Column& column) {
    // The count includes the word "field": four words are field, platform field, column and type,
    // with no size after them.
    if (column.type == ColumnType::kDate || column.type == ColumnType::kLogical) {
        if (words.size() != 4) return "a date or logical column takes no width";
        column.width = column.type == ColumnType::kDate ? kDateWidth : kLogicalWidth;
        return {};
    }
    // Numeric lines add width and decimals, character lines the width alone. Checking the count
    // first makes words[4] and words[5] exist below.
    const size_t expected = column.type == ColumnType::kNumeric ? 6 : 5;
    if (words.size() != expected) {
        return column.type == ColumnType::kNumeric ? "a numeric column takes a width and decimals"
                                                   : "a character column takes a width";
    }
    if (!ReadNumber(words[4], column.width) || column.width < 1 || column.width > kWidthMax)
        return "width " + words[4] + " is not 1..254";
    if (column.type != ColumnType::kNumeric) return {};
    if (column.width > kNumericWidthMax) return "a numeric column is at most 20 wide";
    // Decimals need room for the point and one digit before it: width 8 allows at most 6. Zero
    // decimals need no point and pass at any width, 1 included.
    if (!ReadNumber(words[5], column.decimals) || column.decimals < 0 ||
        (column.decimals > 0 && column.decimals > column.width - 2))
        return "decimals " + words[5] + " do not fit width " + words[4];
    return {};
}

std::string ReadColumn(const std::vector<std::string>& words, Layout& layout) {
    if (words.size() < 4) return "a field line names the field, the column and its type";
    Column column;
    column.field = words[1];
    column.name = words[2];
    if (!IsName(column.field)) return "field name " + column.field + " is not a name";
    if (!IsName(column.name) || column.name.size() > kColumnNameMax)
        return "column name " + column.name + " is not a name of at most 10 characters";
    if (words[3].size() != 1 || std::string_view("CNDL").find(words[3][0]) == std::string_view::npos)
        return "type " + words[3] + " is not C, N, D or L";
    // The enum's values are the letters themselves, so the letter checked above converts directly.
    column.type = static_cast<ColumnType>(words[3][0]);
    std::string fault = ReadSize(words, column);
    if (!fault.empty()) return fault;
    layout.columns.push_back(column);
    return {};
}

std::string ReadSetting(const std::vector<std::string>& words, Layout& layout) {
    const std::string& key = words[0];
    // Comes before the key is looked at, so an unknown key without a value gets this message too.
    // A setting given twice is no fault: the later line wins.
    if (words.size() != 2) return key + " takes one value";
    const std::string& value = words[1];
    if (key == "kind") {
        if (value != "dbf" && value != "delimited") return "kind " + value + " is not dbf or delimited";
        layout.kind = value == "dbf" ? FileKind::kDbf : FileKind::kDelimited;
    } else if (key == "codepage") {
        if (value != "866" && value != "1251") return "code page " + value + " is not 866 or 1251";
        layout.codePage = value == "866" ? CodePage::kCp866 : CodePage::kCp1251;
    } else if (key == "delimiter") {
        // Words are split at white space, so a tab can only be given as a backslash and a "t". A
        // "#" never gets here, as it starts a comment.
        const std::string delimiter = value == "\\t" ? "\t" : value;
        if (delimiter.size() != 1 || delimiter == "\"") return "delimiter " + value + " is not one character";
        layout.delimiter = delimiter[0];
    } else {
        return "unknown line " + key;
    }
    return {};
}

// Platform fields are compared exactly, column names without regard to case: "Sum" and "SUM" clash
// as columns but are two different fields.
std::string Duplicate(const Layout& layout) {
    std::set<std::string> fields;
    std::set<std::string> names;
    for (const Column& column : layout.columns) {
        if (!fields.insert(column.field).second) return "field " + column.field + " is named twice";
        std::string upper = column.name;
        // ASCII letters are enough, since IsName has let no others through.
        for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (!names.insert(upper).second) return "column " + column.name + " is named twice";
    }
    return {};
}

}  // namespace

bool ParseLayout(std::string_view text, Layout& out, std::string& error) {
    // Settings may stand before or after the field lines; those not given keep the defaults of
    // Layout.
    Layout layout;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Without a "#" the find gives npos and substr takes the whole line. Blank and comment
        // lines are skipped but still counted, so the number matches the file.
        const std::vector<std::string> words = Words(line.substr(0, line.find('#')));
        if (words.empty()) continue;
        std::string fault = words[0] == "field" ? ReadColumn(words, layout) : ReadSetting(words, layout);
        if (!fault.empty()) {
            error = "line " + std::to_string(number) + ": " + fault;
            return false;
        }
    }
    if (layout.columns.empty()) {
        error = "the layout has no field";
        return false;
    }
    // Assigned either way, so a successful parse also clears an old error.
    error = Duplicate(layout);
    if (!error.empty()) return false;
    out = std::move(layout);
    return true;
}

const char* CodePageName(CodePage page) { return page == CodePage::kCp866 ? "866" : "1251"; }

}  // namespace velta::exchange
