// A DBF file as the tests read it back through shapelib: its columns, its records with each value
// trimmed and taken from the file's code page, and the code page its header names.
#pragma once

#include <iconv.h>
#include <shapefil.h>

#include <cstdio>
#include <string>
#include <vector>

namespace velta::test {

inline std::string FromCodePage(const std::string& text, const char* codePage) {
    iconv_t convert = iconv_open("UTF-8", codePage);
    std::string out(text.size() * 4, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* to = out.data();
    size_t outLeft = out.size();
    iconv(convert, &in, &inLeft, &to, &outLeft);
    iconv_close(convert);
    out.resize(out.size() - outLeft);
    return out;
}

inline std::string Trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The file's records, each as its columns' texts joined by "|".
inline std::vector<std::string> DbfRows(const std::string& path, const char* codePage = "CP866") {
    std::vector<std::string> rows;
    DBFHandle dbf = DBFOpen(path.c_str(), "rb");
    if (dbf == nullptr) return {"no file " + path};
    for (int record = 0; record < DBFGetRecordCount(dbf); ++record) {
        std::string row;
        for (int column = 0; column < DBFGetFieldCount(dbf); ++column)
            row +=
                (column != 0 ? "|" : "") + FromCodePage(Trimmed(DBFReadStringAttribute(dbf, record, column)), codePage);
        rows.push_back(row);
    }
    DBFClose(dbf);
    return rows;
}

inline std::vector<std::string> DbfColumns(const std::string& path) {
    std::vector<std::string> names;
    DBFHandle dbf = DBFOpen(path.c_str(), "rb");
    char name[12];
    for (int column = 0; dbf != nullptr && column < DBFGetFieldCount(dbf); ++column) {
        DBFGetFieldInfo(dbf, column, name, nullptr, nullptr);
        names.push_back(name);
    }
    if (dbf != nullptr) DBFClose(dbf);
    return names;
}

// The language-driver byte of the header: 0x65 names CP866, 0xC9 CP1251; -1 without a file.
inline int DbfLanguageByte(const std::string& path) {
    constexpr long kLanguageByteAt = 29;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return -1;
    std::fseek(file, kLanguageByteAt, SEEK_SET);
    const int byte = std::fgetc(file);
    std::fclose(file);
    return byte;
}

}  // namespace velta::test
