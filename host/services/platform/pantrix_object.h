// The exchange component's object (IPantrix): a layout template, the file it names, and the
// record exchange with the platform fields of the columns' names. Each failure is written to the
// transcript as a note "exchange: ..." with its reason.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/com_object.h"
#include "exchange/layout.h"
#include "exchange/record_file.h"
#include "velta/abi/exchange.h"

namespace velta::host {

class Platform;

class PantrixObject final : public OwnedObject<IPantrix> {
public:
    explicit PantrixObject(Platform& platform) : platform_(platform) {}
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    int LoadLayout(const char* path) override;
    int Open(int flags, int mode) override;
    int Close() override;
    int Fetch() override;
    int Write(int flags) override;
    int GetProperty(const char* name, Variant* out) override;
    int SetProperty(const char* name, const Variant* value) override;

    // The template loaded last; null before one is.
    const exchange::Layout* layout() const { return layout_.get(); }

private:
    int Fail(const std::string& what, const std::string& why);
    // A fetch that could not read its record: noted, and kept for the properties.
    int FailedFetch(exchange::ReadFailure failure, const std::string& error);
    // The field of each column, found by name in the creating module's dictionaries, then in all
    // linked ones; null for one that is not found.
    void FindFields();
    FdHead* FindOwnField(const char* name) const;

    Platform& platform_;
    std::string layoutPath_;
    std::unique_ptr<exchange::Layout> layout_;
    std::string file_;
    std::unique_ptr<exchange::RecordFile> open_;
    std::vector<MeroFD*> fields_;
    exchange::Record record_;                // the record fetched last, its texts' storage kept for the next
    PIC* const* ownDictionaries_ = nullptr;  // null-terminated; null: the module offered none
    int fetched_ = 0;                        // records read since the open
    exchange::ReadFailure failure_;          // of the last fetch; record 0: none
};

}  // namespace velta::host
