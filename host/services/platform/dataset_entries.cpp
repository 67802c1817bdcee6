// The data manager's SQL data sets: created and freed through the host's SQL side.
#include "core/host.h"
#include "objects.h"
#include "sqldata/sql_data.h"

namespace velta::host {

int DataManagerObject::CreateDataset(int, const char* statementName, int, MeroFD* const* fields, int, const char*, int,
                                     int, TableDescr** out) {
    if (out == nullptr) return 1;
    *out = Host::Current()->sqlData().CreateDataset(statementName, fields);
    return 0;
}

int DataManagerObject::FreeDataset(void* object) { return Host::Current()->sqlData().FreeDataset(object) ? 0 : 1; }

}  // namespace velta::host
