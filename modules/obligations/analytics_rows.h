// The analytics rows (FinAnl) of one document, deleted with the document.
#pragma once

#include <cstdint>

namespace velta::obligations {

// Every FinAnl row of the document of that kind; the table's state is kept.
void DeleteAnalyticsRows(int16_t docCode, int32_t document);

}  // namespace velta::obligations
