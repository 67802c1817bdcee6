/*
 * Runs one-row lookups through queries that are kept between calls. ReadOneRow finds the
 * statement's entry in the map, has it prepared again when the parameter, the fields or the data
 * source differ, executes it and steps to the first row. The values land in the caller's own
 * fields. CloseRowReaders drops the map and the queries with it.
 */
#include "row_reader.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "velta/query.h"
#include "velta/tables.h"

namespace velta::keltrin {

namespace {

// A statement's query prepared with its parameter and fields on the data source of the moment.
struct KeptQuery {
    rt::TSimpleQuery query;
    MeroFD* parameter = nullptr;
    std::vector<MeroFD*> fields;
    std::string dataSource;
    bool prepared = false;

    bool Serves(MeroFD* wanted, std::span<MeroFD* const> wantedFields, const char* source) const {
        // Pointers are compared, not values: a new value in the same parameter field needs no new
        // preparation.
        return prepared && parameter == wanted && std::ranges::equal(fields, wantedFields) && dataSource == source;
    }

    bool Prepare(const obligations::Statement& statement, MeroFD* wanted, std::span<MeroFD* const> wantedFields,
                 const char* source) {
        // The entry may still hold an earlier preparation, for other fields or another data
        // source.
        query.Close();
        parameter = wanted;
        fields.assign(wantedFields.begin(), wantedFields.end());
        dataSource = source;
        query.Params().Add(parameter);
        for (MeroFD* field : fields) query.Fields().Add(field);
        prepared = query.Prepare(statement.name, statement.text, 1) != 0;
        return prepared;
    }
};

std::map<const obligations::Statement*, std::unique_ptr<KeptQuery>>& KeptQueries() {
    static std::map<const obligations::Statement*, std::unique_ptr<KeptQuery>> queries;
    return queries;
}

}  // namespace

bool ReadOneRow(const obligations::Statement& statement, MeroFD* parameter, std::span<MeroFD* const> fields) {
    // The key is the statement's address, so pass a long-lived statement, not a temporary.
    std::unique_ptr<KeptQuery>& kept = KeptQueries()[&statement];
    if (!kept) kept = std::make_unique<KeptQuery>();
    // The firm, and with it the data source, may have changed since the query was prepared.
    const char* source = rt::GetSqlDataSource();
    if (!kept->Serves(parameter, fields, source) && !kept->Prepare(statement, parameter, fields, source)) return false;
    if (kept->query.Execute(1, 1) == 0) return false;
    TableDescr* rows = kept->query.DataSet();
    rt::XTop(rows);
    return rt::XNext(rows) != 0;
}

void CloseRowReaders() { KeptQueries().clear(); }

}  // namespace velta::keltrin
