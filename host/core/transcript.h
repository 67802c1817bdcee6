// What a host run shows: steps, answers, message boxes, host notes and the call log, in order.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velta::host {

class Transcript {
public:
    enum class Kind { Step, Answer, Box, Note, Call };
    struct Entry {
        Kind kind;
        std::string title;  // boxes only
        std::string text;
    };

    void Step(std::string text) { Add({Kind::Step, {}, std::move(text)}); }
    void Answer(std::string text) { Add({Kind::Answer, {}, std::move(text)}); }
    void Box(std::string title, std::string text) { Add({Kind::Box, std::move(title), std::move(text)}); }
    void Note(std::string text) { Add({Kind::Note, {}, std::move(text)}); }
    void Call(std::string text) { Add({Kind::Call, {}, std::move(text)}); }

    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<std::string> Texts(Kind kind) const;
    // The whole transcript as text, one line per line of each entry.
    std::string Render() const;
    static std::string Render(const Entry& entry);

    // Every new entry is also handed to the echo, rendered (veltahost prints as it goes).
    void SetEcho(std::function<void(std::string_view)> echo) { echo_ = std::move(echo); }
    void Clear() { entries_.clear(); }

private:
    void Add(Entry entry);

    std::vector<Entry> entries_;
    std::function<void(std::string_view)> echo_;
};

}  // namespace velta::host
