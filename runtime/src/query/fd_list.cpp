/*
 * Keeps a null-terminated descriptor list whose version rises with each Add or Clear.
 */
#include "velta/query.h"

namespace velta::rt {

FdList& FdList::Add(MeroFD* fd) {
    items_.back() = fd;
    items_.push_back(nullptr);
    ++version_;
    return *this;
}

void FdList::Clear() {
    items_.assign(1, nullptr);
    ++version_;
}

}  // namespace velta::rt
