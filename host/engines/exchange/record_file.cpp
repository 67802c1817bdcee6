/*
 * Picks the DBF or the delimited implementation by the layout's kind and holds what they can
 * share: the form of a read failure and the conversion of one value to and from the code page.
 */
#include "record_file.h"

#include "code_page.h"
#include "values/text.h"

namespace velta::exchange {

bool RecordFile::Refuse(size_t record, const std::string& column, const std::string& why, std::string& error) {
    // Kept in parts as well as in the text, which for record 3 and column SUM begins "record 3:
    // column SUM: ".
    failure_ = {record, column, why};
    error = "record " + std::to_string(record) + ": " + (column.empty() ? "" : "column " + column + ": ") + why;
    return false;
}

std::unique_ptr<RecordFile> CreateRecordFile(const Layout& layout, const std::string& path, const FileDay& day,
                                             std::string& error) {
    return layout.kind == FileKind::kDbf ? CreateDbfFile(layout, path, day, error)
                                         : CreateDelimitedFile(layout, path, error);
}

std::unique_ptr<RecordFile> OpenRecordFile(const Layout& layout, const std::string& path, std::string& error) {
    return layout.kind == FileKind::kDbf ? OpenDbfFile(layout, path, error) : OpenDelimitedFile(layout, path, error);
}

bool FileValue(const Column& column, CodePageConverter& converter, const std::string& value, bool pad, std::string& out,
               std::string& error) {
    std::string text;
    if (!converter.ToCodePage(value, text)) {
        error = "column " + column.name + ": \"" + value + "\" has a character outside code page " +
                CodePageName(converter.page());
        return false;
    }
    const size_t width = static_cast<size_t>(column.width);
    // Measured after the conversion, when each character is one byte: six Cyrillic letters are 12
    // bytes in UTF-8 but 6 here.
    if (text.size() > width) {
        error = "column " + column.name + ": \"" + value + "\" is longer than " + std::to_string(width);
        return false;
    }
    if (pad) {
        // Relies on the check above, as an unsigned difference would wrap. At width 8 the number
        // "3.50" gets four blanks before it.
        const std::string blanks(width - text.size(), ' ');
        text = column.type == ColumnType::kNumeric ? blanks + text : text + blanks;
    }
    out = std::move(text);
    return true;
}

bool RecordValue(CodePageConverter& converter, std::string_view text, std::string& out, std::string& why) {
    // Blanks are cut at both ends, so a padded "    3.50" and a bare "3.50" read the same.
    if (!converter.FromCodePage(values::TrimView(text, " "), out)) {
        why = std::string("a byte is not a character of code page ") + CodePageName(converter.page());
        return false;
    }
    return true;
}

}  // namespace velta::exchange
