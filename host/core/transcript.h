// What a host run shows: steps, answers, message boxes, host notes and the call log, in order.
// The story a reader follows is every entry but the host calls and the details; a trace shows all.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace velta::host {

class Transcript {
public:
    enum class Kind { Heading, Step, Answer, Box, Note, Ui, Call };
    struct Entry {
        Kind kind;
        std::string title;  // boxes only
        std::string text;
        bool detail = false;  // the machinery at work (a form's events, a queued action): traced only
    };

    // A line of the scenario's own commentary.
    void Heading(std::string text) { Add({Kind::Heading, {}, std::move(text)}); }
    void Step(std::string text) { Add({Kind::Step, {}, std::move(text)}); }
    // A step that only queues what a later call plays, which the story tells where it is played.
    void QueuedStep(std::string text) { Add({Kind::Step, {}, std::move(text), true}); }
    void Answer(std::string text) { Add({Kind::Answer, {}, std::move(text)}); }
    void Box(std::string title, std::string text) { Add({Kind::Box, std::move(title), std::move(text)}); }
    void Note(std::string text) { Add({Kind::Note, {}, std::move(text)}); }
    // A note of the machinery at work, not of what the user sees or the data keeps.
    void Detail(std::string text) { Add({Kind::Note, {}, std::move(text), true}); }
    // An action of the UI script, as a form plays it.
    void Ui(std::string text) { Add({Kind::Ui, {}, std::move(text)}); }
    void Call(std::string text) { Add({Kind::Call, {}, std::move(text)}); }

    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<std::string> Texts(Kind kind) const;
    // The whole transcript as text, one line per line of each entry.
    std::string Render() const;
    static std::string Render(const Entry& entry);
    static bool InStory(const Entry& entry) { return entry.kind != Kind::Call && !entry.detail; }

    // Every new entry is also handed to the echo (veltahost prints as it goes).
    void SetEcho(std::function<void(const Entry&)> echo) { echo_ = std::move(echo); }
    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }
    // Unkept, entries go only to the echo; a line written for every record of a long run is
    // built only while someone listens.
    void Keep(bool keep) { keep_ = keep; }
    bool Listening() const { return keep_ || echo_; }

private:
    void Add(Entry entry);

    // A worker thread of a library writes its calls while the caller's thread runs a dialog.
    std::mutex mutex_;
    std::vector<Entry> entries_;
    std::function<void(const Entry&)> echo_;
    bool keep_ = true;
};

}  // namespace velta::host
