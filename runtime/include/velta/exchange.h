// The exchange layer: the module's calls of the layout-file component. One file is open at a
// time in the process; the object is published in the environment's variable 19, so that the
// record hooks of any module read the file the universal import or another module opened.
//
// The layer holds, releases and reuses only an object it created itself (or obtained from a
// caller's object); the operations on "the published object" use whatever variable 19 holds for
// that call only and never take it over. Results are 1 for success and 0 for failure.
//
// Writer: ExLoadLayout, ExSetFile, ExCreate(0), per record fill the named fields and ExWrite(0),
// ExClose. Reader: ExLoadLayout, ExSetFile, ExOpen(0), ExReadNext until 0, ExClose. A record hook
// of the universal import only reads (ExReadNext, ExFetch, ExGetFile).
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/com.h"

namespace velta::rt {

// The module's object: 1 when it has one; else obtained from `object` (not published), else
// created and published; 0 when creation failed (the thread's last error holds the code).
int ExAttach(IMeroUnknown* object);
// The module's object reads the layout template; on failure the object is released and forgotten.
int ExLoadLayout(const char* path);
// 1 when variable 19 holds an object.
int ExBindShared();
// The published object's file path; 1 whatever the component answered, 0 without an object.
int ExSetFile(const char* path);
// The published object's file path into `buffer` of `size` bytes (cut at a whole character).
int ExGetFile(char* buffer, size_t size);
// The module's object opens its file new (ExCreate) or for reading (ExOpen); on failure the object
// is released and forgotten. In debug mode the open is counted as "ExOpenCreateAppend" until its
// ExClose; TEMBAROK's file hook hears 100.
int ExCreate(int flags);
int ExOpen(int flags);
// The published object writes the named fields as a record / reads the next record into them.
int ExWrite(int flags);
int ExFetch();
// ExFetch, and TEMBAROK's record hook hears its result.
int ExReadNext();
// After a fetch of the published object that answered 0: the number (from 1) of the record it could
// not read, with the file's column at fault in `column` ("" for the record as a whole, cut at a whole
// character); 0 when the fetch reached the end of the file.
int64_t ExFailedRecord(char* column, size_t size);
// TEMBAROK's file hook hears 2; then the module's object closes its file and is released, and
// variable 19 is emptied. 0 without an object or when the close failed.
int ExClose();
// At detach: an object the module left is released (and no longer published).
void ExRelease();

}  // namespace velta::rt
