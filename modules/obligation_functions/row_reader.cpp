#include "row_reader.h"

#include "velta/query.h"
#include "velta/tables.h"

namespace velta::keltrin {

bool ReadOneRow(const obligations::Statement& statement, MeroFD* parameter, std::span<MeroFD* const> fields) {
    rt::TSimpleQuery query;
    query.Params().Add(parameter);
    for (MeroFD* field : fields) query.Fields().Add(field);
    bool read = query.Prepare(statement.name, statement.text, 1) != 0 && query.Execute() != 0;
    if (read) {
        rt::XTop(query.DataSet());
        read = rt::XNext(query.DataSet()) != 0;
    }
    query.Close();
    return read;
}

}  // namespace velta::keltrin
