// Entries of other modules reached only while the process has them loaded: nothing is loaded for
// the call.
#pragma once

namespace velta::rt {

// The export of an image already loaded; null when the image is not loaded or lacks it.
void* XLoadedExport(const char* image, const char* name);

}  // namespace velta::rt
