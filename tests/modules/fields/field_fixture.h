// Fields with storage of their own for tests that drive the run time through TestFields.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "fields_exports.h"
#include "host_fixture.h"
#include "values/field_storage.h"
#include "velta/abi/fd.h"
#include "velta/abi/platform.h"

namespace velta::test {

// Storage of exactly the field's size, so that AddressSanitizer sees a write past it.
inline size_t StorageSize(uint32_t type, uint16_t length) {
    if (type == kTypeText) return 4u * length + 1;
    if (type == kTypeBytes) return length;
    return FieldTypeSize(type);
}

struct Field {
    explicit Field(uint32_t type, uint16_t length = 0, uint8_t decimals = 0) : storage(StorageSize(type, length)) {
        fd.name = "Field";
        fd.storage = storage.data();
        fd.type = type;
        fd.length = length;
        fd.decimals = decimals;
    }
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    template <class T>
    Field& Set(T value) {
        std::memcpy(storage.data(), &value, sizeof value);
        return *this;
    }
    Field& SetText(const char* text) {
        std::memcpy(storage.data(), text, std::strlen(text) + 1);
        return *this;
    }
    template <class T>
    T Get() const {
        T value;
        std::memcpy(&value, storage.data(), sizeof value);
        return value;
    }
    std::string Text() const { return {storage.data(), strnlen(storage.data(), storage.size())}; }

    MeroFD fd;
    std::vector<char> storage;
};

// The message part of a run-time report, before its origin line.
inline std::string Message(const std::string& box) { return box.substr(0, box.find("\n\nOwner: ")); }

class FieldsTest : public HostTest {
protected:
    void SetUp() override { StartWith(TestConfig()); }
    void StartWith(host::HostConfig config) {
        StartHost(std::move(config));
        ASSERT_EQ(Host().loader().Load("TestFields"), 1);
    }
    int Depth() { return Call<decl::test_fields::f_StackDepth_>(); }
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const auto& box : Boxes()) messages.push_back(Message(box.text));
        return messages;
    }
};

}  // namespace velta::test
