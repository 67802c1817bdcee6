// Reference counting for the platform's objects.
#pragma once

#include <atomic>
#include <cstdint>

#include "velta/abi/com.h"

namespace velta::host {

// An object the platform owns for its whole life; references are counted so that tests can
// see a module release what it acquired.
template <class I>
class SharedObject : public I {
public:
    uint32_t AddRef() override { return ++references_; }
    uint32_t Release() override { return --references_; }
    uint32_t references() const { return references_; }

private:
    std::atomic<uint32_t> references_{0};
};

// An object that belongs to whoever holds it: deleted at the last release.
template <class I>
class OwnedObject : public I {
public:
    uint32_t AddRef() override { return ++references_; }
    uint32_t Release() override {
        uint32_t left = --references_;
        if (left == 0) delete this;
        return left;
    }
    virtual ~OwnedObject() = default;

private:
    std::atomic<uint32_t> references_{1};
};

// Hands out `object` for `iid` with a reference added.
template <class I>
HRESULT Hand(I* object, void** out) {
    if (out == nullptr) return E_POINTER;
    object->AddRef();
    *out = object;
    return S_OK;
}

}  // namespace velta::host
