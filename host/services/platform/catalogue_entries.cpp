// The data manager's bases over the tables of connected servers and over table files: made and
// freed by the platform's catalogue bases, which the table service hands their operations to.
#include "core/host.h"
#include "database/catalogue_bases.h"
#include "objects.h"
#include "platform.h"

namespace velta::host {

namespace {

CatalogueBases& Bases() { return Host::Current()->platform().catalogueBases(); }

int Answer(TableDescr* made, TableDescr** out) {
    *out = made;
    return made != nullptr ? 0 : 1;
}

}  // namespace

int DataManagerObject::BaseForTable(const char* file, const char* table, int, TableDescr** out) {
    if (out == nullptr) return 1;
    *out = nullptr;
    if (file == nullptr || table == nullptr || *table == '\0') return 1;
    return Answer(Bases().ForTable(file, table), out);
}

int DataManagerObject::BaseFromFile(const char* file, int, TableDescr** out) {
    if (out == nullptr) return 1;
    *out = nullptr;
    if (file == nullptr || *file == '\0') return 1;
    return Answer(Bases().FromFile(file), out);
}

int DataManagerObject::QueryDataSet(TableDescr* base, const char* name, TableDescr** out) {
    if (out == nullptr) return 1;
    *out = nullptr;
    if (base == nullptr || name == nullptr || *name == '\0') return 1;
    return Answer(Bases().QueryOver(base, name), out);
}

}  // namespace velta::host
