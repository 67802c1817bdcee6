// The analytics lines of one document in FinAnl: a legal commitment's (document code 35) or a
// financial obligation's (311). The caller keeps FinAnl's state for the scope of these calls.
#pragma once

#include <cstdint>

namespace velta::keltrin {

inline constexpr int16_t kCommitmentDocCode = 35;

// FinAnl restricted to the document's lines, on its index of document code and id.
void RestrictToDocument(int16_t docCode, int32_t document);
// FinAnl restricted to the document's lines and positioned on the card's; false when it has none.
bool FindCardLine(int16_t docCode, int32_t document, int64_t card);

}  // namespace velta::keltrin
