#include "article_dictionary.h"

#include <string>
#include <variant>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "values/text.h"
#include "velta/abi/procs/gribal.h"

namespace velta::host {

namespace {

namespace g = decl::gribal;

// The column's text into the text field, cut to its width; no field takes nothing.
void PutColumn(MeroFD* field, const storage::Statement& row, int column) {
    if (field == nullptr || field->type != kTypeText || field->storage == nullptr) return;
    const storage::SqlValue value = row.Column(column);
    const auto* text = std::get_if<std::string>(&value);
    values::CopyStr(static_cast<char*>(field->storage), text != nullptr ? text->c_str() : "", field->length);
}

int SpRead(int32_t* record, MeroFD* code, MeroFD* name, int, int) {
    Host& host = *Host::Current();
    if (record == nullptr) return 0;
    try {
        storage::Statement row = host.tables().Catalogue().WorkConnection().Prepare(
            "SELECT SprSp_Cd, SprSp_Nm FROM SprSpp WHERE SprSp_Rcd = ?");
        if (!row.Bind(1, int64_t{*record}).Step()) return 0;
        PutColumn(code, row, 0);
        PutColumn(name, row, 1);
        return 1;
    } catch (const std::exception& error) {
        host.transcript().Note(std::string("GRIBAL s_SP_Read_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterArticleDictionary(Host& host) { host.linker().HostModule("GRIBAL").Add<g::s_SP_Read_, &SpRead>(); }

}  // namespace velta::host
