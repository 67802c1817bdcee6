// An in-process host for module tests: a temporary data folder, the test modules' folder, the
// transcript to assert on, and typed calls of module procedures by name.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/host.h"
#include "core/linker.h"
#include "core/loader.h"
#include "core/module_call.h"

namespace velta::test {

inline std::filesystem::path BinaryDir() {
    const char* dir = std::getenv("VELTA_BINARY_DIR");
    return dir ? std::filesystem::path(dir) : host::ExecutableDirectory() / "..";
}

inline host::HostConfig TestConfig() {
    host::HostConfig config;
    config.moduleDir = BinaryDir() / "test-modules";
    config.platformDir = BinaryDir() / "platform";
    config.dataRoot =
        std::filesystem::temp_directory_path() / ("velta-test-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    return config;
}

class HostTest : public ::testing::Test {
protected:
    void TearDown() override {
        host_.reset();
        if (!dataRoot_.empty()) std::filesystem::remove_all(dataRoot_);
    }

    host::Host& StartHost(host::HostConfig config = TestConfig()) {
        dataRoot_ = config.dataRoot;
        host_ = std::make_unique<host::Host>(std::move(config));
        return *host_;
    }
    host::Host& Host() { return *host_; }

    // Calls a registered procedure with the types of its declaration.
    template <class Decl, class... A>
    auto Call(A... args) {
        void* entry = host_->linker().Find(Decl::kModule, Decl::kName);
        EXPECT_NE(entry, nullptr) << Decl::kModule << "." << Decl::kName;
        return reinterpret_cast<typename Decl::Signature*>(entry)(args...);
    }

    // A loaded module's `_DornMain` as the host runs it.
    int RunMain(const std::string& module) {
        const host::Loader::MainProcedure entry = host_->loader().FindMain(module);
        EXPECT_NE(entry, nullptr) << module;
        if (entry == nullptr) return 0;
        host::ModuleCall call(*host_);
        return entry(0, nullptr);
    }

    std::vector<std::string> Calls() const { return host_->transcript().Texts(host::Transcript::Kind::Call); }
    // The calls whose text starts with the prefix, in order.
    std::vector<std::string> CallsOf(const std::string& prefix) const { return CallsOfAny({prefix}); }
    // The calls whose text starts with any of the prefixes, in order.
    std::vector<std::string> CallsOfAny(const std::vector<std::string>& prefixes) const {
        std::vector<std::string> calls;
        for (const std::string& call : Calls())
            if (std::any_of(prefixes.begin(), prefixes.end(),
                            [&](const std::string& prefix) { return call.starts_with(prefix); }))
                calls.push_back(call);
        return calls;
    }
    // What an import said: its protocol lines without their "import protocol: record N: " head,
    // and its other notes (the total, refusals) whole.
    std::vector<std::string> ImportProtocol() const {
        std::vector<std::string> lines;
        for (const std::string& note : host_->transcript().Texts(host::Transcript::Kind::Note)) {
            if (note.starts_with("import protocol: record "))
                lines.push_back(note.substr(note.find(": ", 16) + 2));
            else if (note.starts_with("import"))
                lines.push_back(note);
        }
        return lines;
    }
    size_t CountCalls(const std::string& text) const {
        auto calls = Calls();
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), text));
    }
    std::vector<host::Transcript::Entry> Boxes() const {
        std::vector<host::Transcript::Entry> boxes;
        for (const auto& entry : host_->transcript().Entries())
            if (entry.kind == host::Transcript::Kind::Box) boxes.push_back(entry);
        return boxes;
    }
    // Box titles and texts without the reporter's owner paragraph.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : Boxes())
            texts.push_back(box.title + " | " + box.text.substr(0, box.text.find("\n\nOwner: ")));
        return texts;
    }

private:
    std::unique_ptr<host::Host> host_;
    std::filesystem::path dataRoot_;
};

}  // namespace velta::test
