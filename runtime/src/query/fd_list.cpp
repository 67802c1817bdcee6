#include "velta/query.h"

namespace velta::rt {

FdList& FdList::Add(MeroFD* fd) {
    items_.back() = fd;
    items_.push_back(nullptr);
    return *this;
}

void FdList::Clear() { items_.assign(1, nullptr); }

}  // namespace velta::rt
