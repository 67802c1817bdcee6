#include <cstdlib>
#include <new>

#include "velta/query.h"

namespace velta::rt {

namespace {

MeroFD** EmptyArray() {
    auto* items = static_cast<MeroFD**>(std::calloc(1, sizeof(MeroFD*)));
    if (items == nullptr) throw std::bad_alloc();
    return items;
}

}  // namespace

FdList::FdList() : items_(EmptyArray()), count_(1) {}

FdList::~FdList() { std::free(items_); }

FdList& FdList::Add(MeroFD* fd) {
    auto* grown = static_cast<MeroFD**>(std::realloc(items_, (count_ + 1) * sizeof(MeroFD*)));
    if (grown == nullptr) throw std::bad_alloc();
    items_ = grown;
    items_[count_ - 1] = fd;
    items_[count_] = nullptr;
    ++count_;
    return *this;
}

void FdList::Clear() {
    std::free(items_);
    items_ = EmptyArray();
    count_ = 1;
}

}  // namespace velta::rt
