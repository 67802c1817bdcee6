/*
 * Looks up the short name of a document kind in SDoc and copies it, cut to the agreed length, into
 * the caller's buffer.
 */
#include "document_kinds.h"

#include <string>
#include <variant>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "values/text.h"
#include "velta/abi/procs/weskas.h"

namespace velta::host {

namespace {

namespace weskas = decl::weskas;

int FindDoc(int16_t docKind, int32_t, char* name) {
    if (name == nullptr) return 0;
    // Emptied before the lookup, so an unknown kind or a failed query leaves an empty name and not
    // the buffer's old content.
    name[0] = '\0';
    Host& host = *Host::Current();
    try {
        storage::Statement row =
            host.tables().Catalogue().WorkConnection().Prepare("SELECT SDoc_NmShort FROM SDoc WHERE SDoc_Rcd = ?1");
        if (!row.Bind(1, int64_t{docKind}).Step()) return 0;
        const storage::SqlValue value = row.Column(0);
        // A column that holds no text, such as null, gives an empty name, yet the answer is still
        // 1 because the kind exists.
        const auto* text = std::get_if<std::string>(&value);
        values::CopyStr(name, text != nullptr ? text->c_str() : "", weskas::kDocNameChars);
        return 1;
    } catch (const std::exception& error) {
        host.transcript().Note(std::string("WESKAS f_FindDoc_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterDocumentKinds(Host& host) { host.linker().HostModule("WESKAS").Add<weskas::f_FindDoc_, &FindDoc>(); }

}  // namespace velta::host
