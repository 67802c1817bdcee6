/*
 * Finds a field of a base's record by name and moves a value into or out of its storage. Integers
 * and dates go over the platform's value stack, pushed as one type and popped as the other, while
 * text goes through the platform's formatter. A missing field, a missing platform object and a
 * refused conversion all answer false.
 */
#include "record_fields.h"

#include "velta/abi/ascii_case.h"
#include "velta/module.h"

namespace velta::penrook {

namespace {

// The platform's value stack carries a value between a field and one of the library's own, converted
// to the type it is popped as (the run time's field routines need a module's state).
bool Moved(const void* from, uint32_t fromType, const MeroFD& fromField, void* to, uint32_t toType,
           const MeroFD& toField) {
    IMeroStack* stack = rt::g_meroStack;
    if (stack == nullptr || stack->Push(from, fromType, fromField.decimals, fromField.length) != kStackOk) return false;
    if (stack->Pop(to, toType, toField.decimals, toField.length) == kStackOk) return true;
    // The value pushed above is still on the stack after a failed pop; it is dropped to leave the
    // stack as it was found.
    stack->Drop();
    return false;
}

template <class Value>
bool Put(const TableDescr& base, const char* name, uint32_t type, const Value& value) {
    const MeroFD* field = FieldOf(base, name);
    // A default description supplies the decimals and length for the library's own value, which
    // belongs to no field.
    const MeroFD own;
    return field != nullptr && Moved(&value, type, own, field->storage, field->type, *field);
}

}  // namespace

MeroFD* FieldOf(const TableDescr& base, const char* name) {
    if (base.fields == nullptr || name == nullptr) return nullptr;
    // The list ends with a null pointer; fields without a name are passed over.
    for (MeroFD* const* field = base.fields; *field != nullptr; ++field)
        if ((*field)->name != nullptr && ascii::SameName((*field)->name, name)) return *field;
    return nullptr;
}

bool SetInteger(const TableDescr& base, const char* name, int64_t value) { return Put(base, name, kTypeInt64, value); }

bool SetDate(const TableDescr& base, const char* name, uint16_t date) { return Put(base, name, kTypeDate, date); }

bool SetText(const TableDescr& base, const char* name, const std::string& text) {
    MeroFD* field = FieldOf(base, name);
    // The formatter answers 0 for success, unlike the bool returned here.
    return field != nullptr && rt::g_meroFormat != nullptr && rt::g_meroFormat->SetText(field, text.c_str()) == 0;
}

bool ReadInteger(const TableDescr& base, const char* name, int64_t& value) {
    const MeroFD* field = FieldOf(base, name);
    const MeroFD own;
    return field != nullptr && Moved(field->storage, field->type, *field, &value, kTypeInt64, own);
}

}  // namespace velta::penrook
