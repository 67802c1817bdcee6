// A host with TestForms loaded, its UI script and the form notes of its transcript.
#pragma once

#include <string>
#include <vector>

#include "forms_exports.h"
#include "host_fixture.h"
#include "windows/window_system.h"

namespace velta::test {

class FormsTest : public HostTest {
protected:
    void SetUp() override { Start(TestConfig()); }
    void Start(host::HostConfig config) {
        StartHost(std::move(config));
        ASSERT_EQ(Host().loader().Load("TestForms"), 1);
        Host().transcript().Clear();
    }
    host::UiScript& Script() { return Host().windows().script(); }
    std::vector<std::string> Notes() { return Host().transcript().Texts(host::Transcript::Kind::Note); }
    std::vector<std::string> WindowCalls() const { return Stripped(Calls(), "window."); }

    // The texts that start with the prefix, without it.
    static std::vector<std::string> Stripped(const std::vector<std::string>& texts, const std::string& prefix) {
        std::vector<std::string> stripped;
        for (const std::string& text : texts)
            if (text.starts_with(prefix)) stripped.push_back(text.substr(prefix.size()));
        return stripped;
    }
};

}  // namespace velta::test
