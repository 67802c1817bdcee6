// Fields with storage of their own for tests that drive the run time through TestFields.
#pragma once

#include <array>
#include <cstring>
#include <string>

#include "fields_exports.h"
#include "host_fixture.h"
#include "velta/fd.h"
#include "velta/platform.h"

namespace velta::test {

struct Field {
    explicit Field(uint32_t type, uint16_t length = 0, uint8_t decimals = 0) {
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
    std::string Text() const { return storage.data(); }

    MeroFD fd;
    std::array<char, 4 * 64 + 1> storage{};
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
