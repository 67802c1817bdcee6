/*
 * Moves records between an exchange file and platform fields, as a loaded layout template
 * describes them. A layout and a file name must both be set before an open, which then binds a
 * field to each column. Fetch and Write walk the record, the columns and the bound fields by one
 * shared index. The methods return 0 for success and 1 otherwise, most failures also leaving a
 * transcript note. Details of a failed fetch stay readable as properties until the next open or
 * fetch clears them.
 */
#include "pantrix_object.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/host.h"
#include "exchange/field_text.h"
#include "platform.h"
#include "system/system_layer.h"
#include "velta/abi/ascii_case.h"

namespace velta::host {

namespace {

constexpr std::string_view kTemplateAlias = "QZSYS:EXT\\";

// "QZSYS:EXT\KSH\ZVDB.EXT" is the template the host ships as resources/exchange/KSH/ZVDB.EXT;
// any other name is a file path.
std::filesystem::path TemplatePath(const Host& host, std::string_view name) {
    if (!ascii::StartsWithName(name, kTemplateAlias)) return std::filesystem::path(name);
    std::string relative(name.substr(kTemplateAlias.size()));
    // std::filesystem takes "/" as a separator on every platform but a backslash only on some, so
    // "KSH\ZVDB.EXT" must become "KSH/ZVDB.EXT" to name a file in a subdirectory.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return host.config().resourceDir / "exchange" / relative;
}

}  // namespace

HRESULT PantrixObject::QueryInterface(const Guid& iid, void** out) {
    if (iid == IID_IPantrix || iid == IID_IMeroUnknown) return host::Hand(static_cast<IPantrix*>(this), out);
    if (out != nullptr) *out = nullptr;
    return E_NOINTERFACE;
}

// Returns 1, the failure result of the exchange methods, so a caller can note the reason and
// return in one statement.
int PantrixObject::Fail(const std::string& what, const std::string& why) {
    platform_.host().transcript().Note("exchange: " + what + ": " + why);
    return 1;
}

int PantrixObject::LoadLayout(const char* path) {
    // Closing comes first because the bound fields follow the old layout's columns. The old layout
    // is dropped before the new one is read, so a failed load leaves none and the next Open is
    // refused.
    Close();
    layout_.reset();
    const std::string name = path != nullptr ? path : "";
    std::ifstream in(TemplatePath(platform_.host(), name), std::ios::binary);
    if (!in) return Fail(name, "the layout cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto layout = std::make_unique<exchange::Layout>();
    std::string error;
    if (!exchange::ParseLayout(text, *layout, error)) return Fail(name, error);
    layoutPath_ = name;
    layout_ = std::move(layout);
    return 0;
}

// Entries start at index 2, past the next and header slots. The comparison is exact, case
// included, and the first match in list order wins.
FdHead* PantrixObject::FindOwnField(const char* name) const {
    if (ownDictionaries_ == nullptr) return nullptr;
    // A dictionary is { next, header, entries..., null }.
    for (PIC* const* dictionary = ownDictionaries_; *dictionary != nullptr; ++dictionary)
        for (PIC* entry = *dictionary + 2; *entry != nullptr; ++entry)
            if ((*entry)->name != nullptr && std::strcmp((*entry)->name, name) == 0) return *entry;
    return nullptr;
}

// Pushes exactly one entry per column, null where no usable field exists, so that fields_[i]
// always belongs to column i. A match in the module's own dictionaries ends the search even if it
// is not a data field or has no storage. A missing field is noted but does not make Open fail.
void PantrixObject::FindFields() {
    fields_.clear();
    for (const exchange::Column& column : layout_->columns) {
        FdHead* found = FindOwnField(column.field.c_str());
        if (found == nullptr) found = platform_.dictionaries().Find(column.field.c_str());
        MeroFD* field = found != nullptr && found->kind == kFdData ? static_cast<MeroFD*>(found) : nullptr;
        if (field == nullptr || field->storage == nullptr) {
            Fail(layoutPath_, "field " + column.field + " is not found; its column stays empty");
            field = nullptr;
        }
        fields_.push_back(field);
    }
}

int PantrixObject::FailedFetch(exchange::ReadFailure failure, const std::string& error) {
    failure_ = std::move(failure);
    return Fail(file_, error);
}

int PantrixObject::Open(int, int mode) {
    // A file still open is closed first. The result is ignored because Close also returns 1 when
    // nothing was open; a real close failure is noted by Close itself.
    Close();
    failure_ = {};
    if (layout_ == nullptr) return Fail(file_, "no layout is loaded");
    if (file_.empty()) return Fail(layoutPath_, "no file is named");
    if (mode != kExchangeCreate && mode != kExchangeRead)
        return Fail(file_, "open mode " + std::to_string(mode) + " is not known");
    std::string error;
    const SystemTime now = platform_.host().system().Now();
    open_ = mode == kExchangeCreate ? exchange::CreateRecordFile(*layout_, file_, {now.year, now.month, now.day}, error)
                                    : exchange::OpenRecordFile(*layout_, file_, error);
    if (open_ == nullptr) return Fail(file_, error);
    fetched_ = 0;
    // Fields are bound once per open, so a dictionary list set later takes effect only with the
    // next Open.
    FindFields();
    return 0;
}

// The file object is dropped even when closing it fails, so a second call finds nothing open and
// returns 1 without a note.
int PantrixObject::Close() {
    if (open_ == nullptr) return 1;
    std::string error;
    const bool closed = open_->Close(error);
    open_.reset();
    return closed ? 0 : Fail(file_, error);
}

int PantrixObject::Fetch() {
    failure_ = {};
    if (open_ == nullptr) return 1;
    std::string error;
    // A false result with an empty error is not treated as a failure: 1 is returned without a note
    // and the failure properties stay cleared.
    if (!open_->Read(record_, error)) return error.empty() ? 1 : FailedFetch(open_->failure(), error);
    // Counted before the fields are filled, so a conversion failure in the first record reports
    // number 1, and 0 keeps meaning no failure. Columns before the failing one have already been
    // stored in their fields by then.
    ++fetched_;
    for (size_t i = 0; i < record_.size(); ++i) {
        if (fields_[i] == nullptr) continue;
        if (!exchange::TextToField(record_[i], layout_->columns[i], *fields_[i], error)) {
            const auto number = static_cast<size_t>(fetched_);
            return FailedFetch({number, layout_->columns[i].name, error},
                               "record " + std::to_string(number) + ": " + error);
        }
    }
    return 0;
}

int PantrixObject::Write(int) {
    if (open_ == nullptr) return Fail(file_, "the file is not open");
    // The record is complete before it goes to the file, so a field that cannot be converted
    // writes nothing. A column without a field keeps its empty text.
    exchange::Record record(layout_->columns.size());
    std::string error;
    for (size_t i = 0; i < record.size(); ++i) {
        if (fields_[i] == nullptr) continue;
        if (!exchange::FieldToText(*fields_[i], layout_->columns[i], record[i], error)) return Fail(file_, error);
    }
    return open_->Write(record, error) ? 0 : Fail(file_, error);
}

int PantrixObject::GetProperty(const char* name, Variant* out) {
    if (out == nullptr || name == nullptr) return 1;
    const std::string_view property = name;
    if (property == kExchangeFailedRecordProperty) {
        out->type = kVariantInteger;
        out->value.integer = static_cast<int64_t>(failure_.record);
        return 0;
    }
    std::string* text = property == kExchangeFileProperty           ? &file_
                        : property == kExchangeFailedColumnProperty ? &failure_.column
                                                                    : nullptr;
    if (text == nullptr) return 1;
    out->type = kVariantText;
    // The caller gets a pointer into this object's own string, not a copy. The failed column's
    // text lasts only until the next Fetch or Open, the file name until it is set again.
    out->value.pointer = text->data();
    return 0;
}

int PantrixObject::SetProperty(const char* name, const Variant* value) {
    if (value == nullptr || name == nullptr) return 1;
    if (std::string_view(name) == kExchangeDictionariesProperty) {
        if (value->type != kVariantPointer) return 1;
        // Only the pointer is kept, so the list must still exist when the next Open searches it. A
        // null pointer switches that search off.
        ownDictionaries_ = static_cast<PIC* const*>(value->value.pointer);
        return 0;
    }
    if (std::string_view(name) != kExchangeFileProperty) return 1;
    if (value->type != kVariantText || value->value.pointer == nullptr) return 1;
    file_ = static_cast<const char*>(value->value.pointer);
    return 0;
}

}  // namespace velta::host
