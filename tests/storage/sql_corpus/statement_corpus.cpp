/*
 * Reads tab-separated files into one flat list of statements, with a text for each of two servers.
 * Files are taken in path order and lines from top to bottom. A line is split on tabs before its
 * escapes are decoded, so an escaped tab inside a statement cannot split it.
 */
#include "statement_corpus.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace velta::test {

namespace {

std::vector<std::filesystem::path> FilesEndingIn(const std::filesystem::path& folder, const std::string& extension) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    // directory_iterator gives entries in no specified order; sorting keeps the list the same from
    // run to run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Other backslashes stay as they are, also one at the end of the text.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 't')) {
            out += text[i + 1] == 'n' ? '\n' : '\t';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> SplitOnTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    // A trailing empty field is not counted: "a", tab, "b", tab gives two fields.
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

}  // namespace

std::vector<CorpusStatement> ReadCorpus(const std::filesystem::path& folder) {
    std::vector<CorpusStatement> statements;
    for (const auto& file : FilesEndingIn(folder, ".tsv")) {
        std::ifstream in(file);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            // Counted before the skip, so comments and blank lines keep the location true to the
            // file.
            ++number;
            if (line.empty() || line[0] == '#') continue;
            CorpusStatement statement;
            statement.module = file.stem().string();
            statement.location = file.filename().string() + ":" + std::to_string(number);
            const auto fields = SplitOnTabs(line);
            if (fields.size() != 3) {
                statement.name = "a line of " + std::to_string(fields.size()) + " fields";
            } else {
                statement.name = fields[0];
                statement.mssql = Unescaped(fields[1]);
                statement.oracle = fields[2] == "=" ? statement.mssql : Unescaped(fields[2]);
            }
            statements.push_back(std::move(statement));
        }
    }
    return statements;
}

}  // namespace velta::test
