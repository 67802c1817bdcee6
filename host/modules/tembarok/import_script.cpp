/*
 * Gives named dictionary fields the values of an import script by converting each from text.
 * ScriptCalculate, registered by AddImportScripts, gets the script as an untyped pointer, finds
 * each field by name and describes it as an exchange column so that TextToField can read the text.
 */
#include "import_script.h"

#include "core/host.h"
#include "core/linker.h"
#include "exchange/field_text.h"
#include "platform/platform.h"
#include "values/field_storage.h"
#include "velta/abi/procs/brisel.h"

namespace velta::host {

namespace {

constexpr int kNumberWidth = 20;

// The column a field's value is written in.
exchange::Column ColumnOf(const MeroFD& field) {
    exchange::Column column;
    column.field = field.name;
    if (field.type == kTypeText) {
        column.type = exchange::ColumnType::kCharacter;
        column.width = field.length;
    } else if (ClassOfFieldType(field.type) == kClassDate) {
        column.type = exchange::ColumnType::kDate;
    } else {
        // A type that is neither text nor date is treated as a number, with the field's own
        // decimals.
        column.type = exchange::ColumnType::kNumeric;
        column.width = kNumberWidth;
        column.decimals = field.decimals;
    }
    return column;
}

// A value the field cannot take is noted and leaves the field as it was.
int ScriptCalculate(void* script, const char*, int) {
    if (script == nullptr) return 0;
    Host& host = *Host::Current();
    // The cast is unchecked, so the pointer must be to an ImportScript. Values are applied in
    // order, so a field named twice ends with the last value it can take.
    for (const auto& [name, text] : static_cast<const ImportScript*>(script)->values) {
        FdHead* found = host.platform().dictionaries().Find(name.c_str());
        // Only an entry of kind kFdData may be cast to MeroFD; another kind under that name counts
        // as not found.
        auto* field = found != nullptr && found->kind == kFdData ? static_cast<MeroFD*>(found) : nullptr;
        std::string error;
        if (field == nullptr)
            host.transcript().Note("import script: field " + name + " is not found");
        else if (!exchange::TextToField(text, ColumnOf(*field), *field, error))
            host.transcript().Note("import script: " + name + ": " + error);
    }
    // The answer is 1 even when some values were refused; those show only in the transcript.
    return 1;
}

}  // namespace

void AddImportScripts(ProcedureTable& brisel) { brisel.Add<decl::brisel::YScriptCalculate_, &ScriptCalculate>(); }

}  // namespace velta::host
