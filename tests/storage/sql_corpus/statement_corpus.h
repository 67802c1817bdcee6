// The statement texts of resources/sql/, read for the corpus test.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace velta::test {

struct CorpusStatement {
    std::string module;
    std::string name;
    std::string mssql;
    std::string oracle;
    std::string location;  // file:line, for messages
};

// What a failing case shows of its statement.
inline void PrintTo(const CorpusStatement& statement, std::ostream* out) { *out << statement.location; }

// Every statement of the folder's <module>.tsv files, in file then line order. A malformed line
// becomes a statement whose `mssql` is empty and whose name says what is wrong.
std::vector<CorpusStatement> ReadCorpus(const std::filesystem::path& folder);

}  // namespace velta::test
