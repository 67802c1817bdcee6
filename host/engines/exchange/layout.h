// Layout templates: which kind of file, its delimiter and code page, and per column the platform
// field, the column's name, type, width and decimals (docs/layout-templates.md).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velta::exchange {

enum class FileKind { kDbf, kDelimited };
enum class CodePage { kCp866, kCp1251 };
enum class ColumnType : char { kCharacter = 'C', kNumeric = 'N', kDate = 'D', kLogical = 'L' };

// The longest column name a DBF header holds.
constexpr size_t kColumnNameMax = 10;

struct Column {
    std::string field;  // the platform field the value goes to and comes from
    std::string name;   // the file's column
    ColumnType type = ColumnType::kCharacter;
    int width = 0;
    int decimals = 0;
};

struct Layout {
    FileKind kind = FileKind::kDbf;
    char delimiter = ';';
    CodePage codePage = CodePage::kCp866;
    std::vector<Column> columns;
};

// True and the layout, or false and what is wrong, naming the line ("line 3: ...").
bool ParseLayout(std::string_view text, Layout& out, std::string& error);

// "866", "1251".
const char* CodePageName(CodePage page);

}  // namespace velta::exchange
