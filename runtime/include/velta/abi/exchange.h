// The layout-file exchange component: reads and writes a DBF or delimited-text file record by
// record as a layout template describes it, exchanging each column's value with the platform
// field of the column's name (the fields the environment finds by name). docs/layout-templates.md
// describes the templates.
#pragma once

#include "velta/abi/com.h"
#include "velta/abi/platform.h"

namespace velta {

// Open modes.
enum ExchangeOpenMode : int { kExchangeCreate = 2, kExchangeRead = 3 };

// Every operation answers 0 on success; a failure is written to the host's transcript with its
// reason and answered non-zero.
class IPantrix : public IMeroUnknown {
public:
    // Reads a layout template ("QZSYS:EXT\KSH\ZVDB.EXT" or a file path); a file open before is closed.
    virtual int LoadLayout(const char* path) = 0;
    // Opens the file of the "file" property: a new file (kExchangeCreate, replacing one of that name
    // when it is closed whole) or an existing one for reading (kExchangeRead). A file open before is
    // closed first.
    virtual int Open(int flags, int mode) = 0;
    // A file written takes its name only when every record was written and the file closed whole;
    // else none is made and the close fails.
    virtual int Close() = 0;
    // Reads the next record into the named fields; non-zero at the end as on a failure.
    virtual int Fetch() = 0;
    // Writes the current values of the named fields as one record.
    virtual int Write(int flags) = 0;
    // "file": the path (kVariantText, valid while the property is unchanged and the object lives).
    // "failed-record": the number (from 1) of the record the last fetch could not read, 0 when it
    // read one or reached the end (kVariantInteger); "failed-column": the file's column at fault
    // then, "" when it was the record as a whole (kVariantText, valid until the next fetch).
    virtual int GetProperty(const char* name, Variant* out) = 0;
    // "file": the path as kVariantText, the name exactly as the file is to be named.
    // "dictionaries": the creating module's linked dictionaries (kVariantPointer to a
    // null-terminated PIC* list), searched before all others for a column's field, because
    // modules link dictionaries of the same name and field names.
    virtual int SetProperty(const char* name, const Variant* value) = 0;

protected:
    ~IPantrix() = default;
};

inline constexpr Guid CLSID_Pantrix = {0x5a1e0004, 0x7e1a, 0x4c00, {0x90, 0x11, 0, 0, 0, 0, 0, 0x04}};
inline constexpr Guid IID_IPantrix = {0x5a1e1010, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x10}};
inline constexpr const char* kPantrixLibrary = "Pantrix.so";
inline constexpr const char* kExchangeFileProperty = "file";
inline constexpr const char* kExchangeFailedRecordProperty = "failed-record";
inline constexpr const char* kExchangeFailedColumnProperty = "failed-column";
inline constexpr const char* kExchangeDictionariesProperty = "dictionaries";

}  // namespace velta
