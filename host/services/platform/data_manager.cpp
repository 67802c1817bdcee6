// The data manager: conversion clears and descriptors with storage of their own.
#include <algorithm>
#include <cstring>

#include "core/host.h"
#include "database/catalogue_bases.h"
#include "objects.h"
#include "platform.h"
#include "values/field_storage.h"
#include "velta/abi/field_types.h"

namespace velta::host {

void ConvObject::Clear(uint32_t type, uint16_t length, void* storage) {
    if (storage != nullptr) std::memset(storage, 0, FieldStorageBytes(type, length));
}

// The descriptor points into the name and storage beside it. Each Created lives on the heap behind
// its own pointer, so those addresses hold while the list grows.
struct DataManagerObject::Created {
    MeroFD descriptor;
    std::string name;
    std::vector<char> storage;
};

DataManagerObject::DataManagerObject() = default;
DataManagerObject::~DataManagerObject() { CloseTables(); }

// The top bit of the flags word marks a descriptor the data manager owns; the run time clears it.
constexpr uint32_t kCreatedFlag = 0x80000000u;

int DataManagerObject::CreateFD(uint32_t type, uint16_t length, uint8_t decimals, const char* name, int, int,
                                MeroFD** out) {
    if (out == nullptr) return 1;
    auto created = std::make_unique<Created>();
    created->name = name ? name : "";
    // At least one byte is kept, so even a type of no size gets a real storage pointer.
    created->storage.assign(std::max<size_t>(FieldStorageBytes(type, length), 1), '\0');
    MeroFD& fd = created->descriptor;
    fd.name = created->name.c_str();
    fd.flags = kCreatedFlag;
    fd.storage = created->storage.data();
    fd.type = type;
    fd.length = length;
    fd.decimals = decimals;
    *out = &fd;
    // Only the owning pointer moves here; the descriptor already handed out stays where it is
    // until FreeBase erases its entry.
    created_.push_back(std::move(created));
    return 0;
}

// The object is known only by its address, so each owner is asked in turn: catalogue bases,
// descriptors made by CreateFD, tables, then data sets. 0 means one of them freed it.
int DataManagerObject::FreeBase(void* object) {
    if (Host* host = Host::Current(); host != nullptr && host->platform().catalogueBases().Free(object)) return 0;
    auto it = std::find_if(created_.begin(), created_.end(),
                           [object](const auto& created) { return &created->descriptor == object; });
    if (it == created_.end()) return FreeTable(object) == 0 ? 0 : FreeDataset(object);
    created_.erase(it);
    return 0;
}

}  // namespace velta::host
