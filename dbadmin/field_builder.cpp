/*
 * Builds and frees field descriptors whose name and caption are copies in platform memory while
 * their storage comes from the C heap, so each part must go back to its own allocator. The
 * kOwnsTexts bit decides whether the setters copy a text or just take the pointer. A descriptor
 * handed out without the bit has its copies noted in a mutex-guarded map, where FreeField looks
 * them up.
 */
#include "field_builder.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform_binding.h"
#include "velta/fields.h"

namespace velta::penrook {

namespace {

// The copies NewField made for descriptors that no longer own them, so FreeField frees them too.
struct Copies {
    const char* name;
    const char* caption;
};
std::mutex g_copiesMutex;
std::map<const MeroFD*, Copies> g_disowned;

}  // namespace

char* MemStrDup(const char* text) {
    if (text == nullptr || g_meroMemory == nullptr) return nullptr;
    const size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(g_meroMemory->Alloc(size));
    if (copy != nullptr) std::memcpy(copy, text, size);
    return copy;
}

void MemFree(void* block) {
    if (block != nullptr && g_meroMemory != nullptr) g_meroMemory->Free(block);
}

void FieldSetName(MeroFD* field, const char* name) {
    if (field == nullptr || name == nullptr) return;
    if ((field->flags & kOwnsTexts) == 0) {
        field->name = name;
        return;
    }
    MemFree(const_cast<char*>(field->name));
    field->name = MemStrDup(name);
}

void FieldSetCaption(MeroFD* field, const char* caption) {
    if (field == nullptr) return;
    if ((field->flags & kOwnsTexts) == 0) {
        field->caption = caption;
        return;
    }
    MemFree(const_cast<char*>(field->caption));
    field->caption = nullptr;
    if (caption != nullptr && caption[0] != '\0') field->caption = MemStrDup(caption);
}

MeroFD* NewOwnedField(uint32_t type, uint16_t length, uint8_t decimals, int option, const char* name,
                      const char* caption) {
    auto* field = new MeroFD;
    rt::XInitFD(field, nullptr, type, length, decimals, nullptr, nullptr);
    // Set before the setters run, since without the bit they would keep the caller's pointers
    // instead of copies.
    field->flags = kOwnsTexts;
    FieldSetName(field, name);
    FieldSetCaption(field, caption);
    if (option != 0) field->reserved8 = kFieldOption;
    // The size is asked of the descriptor, so it must be initialised first; FreeField returns this
    // block with free, not MemFree.
    field->storage = std::calloc(rt::XFldSize(field, 1), 1);
    return field;
}

MeroFD* NewField(uint32_t type, uint16_t length, uint8_t decimals, int option, const char* name, const char* caption) {
    MeroFD* field = NewOwnedField(type, length, decimals, option, name, caption);
    field->flags = 0;
    std::lock_guard lock(g_copiesMutex);
    // Keeps the original pointers: a later FieldSetName on the disowned descriptor puts a caller's
    // pointer in field->name, which FreeField must not free.
    g_disowned[field] = {field->name, field->caption};
    return field;
}

void FreeField(MeroFD* field) {
    if (field == nullptr) return;
    Copies copies{};
    if ((field->flags & kOwnsTexts) != 0) {
        copies = {field->name, field->caption};
    } else {
        std::lock_guard lock(g_copiesMutex);
        if (auto it = g_disowned.find(field); it != g_disowned.end()) {
            copies = it->second;
            // Taken out before the delete, so that a later descriptor at the same address cannot
            // meet a stale entry.
            g_disowned.erase(it);
        }
    }
    MemFree(const_cast<char*>(copies.name));
    MemFree(const_cast<char*>(copies.caption));
    std::free(field->storage);
    delete field;
}

}  // namespace velta::penrook
