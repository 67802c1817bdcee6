// A text found in another without case, as the platform converts texts for comparison.
#pragma once

namespace velta::penrook {

// Where `pattern` occurs in `text`, both compared after the platform's text conversion (ASCII
// letters only while it is not bound); null when it does not, or either is missing.
const char* XStrStrNoCase(const char* text, const char* pattern);

}  // namespace velta::penrook
