// Field descriptors the library builds for its own lists: a data field with zeroed storage of its
// own, its name and caption copied into platform memory.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::penrook {

// Flag-word bit: the descriptor owns its name and caption.
inline constexpr uint32_t kOwnsTexts = 0x40000000u;
// Option byte of a descriptor built with the option flag.
inline constexpr uint8_t kFieldOption = 0x80;

// A descriptor owning copies of its name and caption (none for an empty caption); null when
// nothing could be allocated.
MeroFD* NewOwnedField(uint32_t type, uint16_t length, uint8_t decimals, int option, const char* name,
                      const char* caption);
// The same with the flag word 0: the descriptor no longer owns the copies, which FreeField still frees.
MeroFD* NewField(uint32_t type, uint16_t length, uint8_t decimals, int option, const char* name, const char* caption);
// Frees a descriptor of NewOwnedField or NewField with its storage and the copies made for it.
void FreeField(MeroFD* field);

// Nothing for none. An owning descriptor frees its old text and keeps a copy of the new one (a caption
// only when not empty); any other takes the pointer.
void FieldSetName(MeroFD* field, const char* name);
void FieldSetCaption(MeroFD* field, const char* caption);

// Copies and frees in platform memory; none for none.
char* MemStrDup(const char* text);
void MemFree(void* block);

}  // namespace velta::penrook
