/*
 * Creates tables by running each .sql file of a folder as one script, and stops at the first
 * failure. Files that ran before the failure are not undone here, as no transaction is opened.
 */
#include "storage/schema_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "storage/storage_error.h"

namespace velta::storage {

namespace {

std::vector<std::filesystem::path> SchemaFiles(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // The error_code forms keep the directory walk from throwing its own exception type. A failure
    // ends the loop and is reported after it as StorageError.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (entry->path().extension() == ".sql") files.push_back(entry->path());
    if (error) throw StorageError("schema folder " + folder.string() + ": " + error.message());
    if (files.empty()) throw StorageError("schema folder " + folder.string() + " holds no .sql file");
    // Directory order is unspecified, so sorting fixes the run order. Names compare as text:
    // "10.sql" runs before "2.sql".
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void CreateSchemaTables(Connection& connection, const std::filesystem::path& folder) {
    for (const auto& file : SchemaFiles(folder)) {
        std::ifstream in(file);
        if (!in) throw StorageError("schema file " + file.string() + " cannot be read");
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        try {
            connection.Execute(text);
        } catch (const StorageError& e) {
            throw StorageError("schema file " + file.string() + ": " + e.what());
        }
    }
}

}  // namespace velta::storage
