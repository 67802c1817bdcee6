// The module's analytic-card object (HADREL's AnlEditState). Within one call it is made an object
// of the card file of a document's accounting object, asked whether a card belongs to that card
// file, and released; outside such a call it is all zeros.
#pragma once

#include <cstdint>

namespace velta::keltrin {

enum AnlDocumentKind : int { kAnlCommitment = 0, kAnlObligation = 1 };

inline constexpr const char* kAnlObjectNotCreated = "Ошибка при создании объекта аналитики";

// Non-zero when the object is ready for the card file of the document's accounting object:
// created for it, or left empty when there is no card file. 0 when an obligation is unknown or
// HADREL refuses to create the object.
int AnlObjectReady(int32_t document, AnlDocumentKind kind);
// True when the object was created and HADREL finds the card in its card file. Otherwise the card
// is reported as not found, the report naming the owner; an empty object is never asked.
bool CardInCardFile(int64_t card, const char* owner);
// Non-zero when a line of the card may be written in the open editor's TFinAnl: the object is
// ready for the card file of the current register day's accounting object. A card outside the
// card file is reported and still allowed.
int CheckAnlCrdByDefault(int64_t card);
// HADREL destroys the object when it was created; the object is zero-filled in any case.
void ReleaseAnlObject();

// Releases the object when the scope ends, on every path.
class AnlObjectScope {
public:
    AnlObjectScope() = default;
    ~AnlObjectScope() { ReleaseAnlObject(); }
    AnlObjectScope(const AnlObjectScope&) = delete;
    AnlObjectScope& operator=(const AnlObjectScope&) = delete;
};

}  // namespace velta::keltrin
