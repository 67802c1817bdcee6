/*
 * Keeps entries in order of arrival and turns them into text, with a mark in front that tells the
 * kind. Add is the one way in: it serves the echo, then the list.
 */
#include "transcript.h"

namespace velta::host {

std::vector<std::string> Transcript::Texts(Kind kind) const {
    std::vector<std::string> texts;
    for (const Entry& entry : entries_)
        if (entry.kind == kind) texts.push_back(entry.text);
    return texts;
}

std::string Transcript::Render(const Entry& entry) {
    switch (entry.kind) {
        case Kind::Heading:
            return entry.text.empty() ? "#\n" : "# " + entry.text + "\n";
        case Kind::Step:
            return "> " + entry.text + "\n";
        case Kind::Answer:
            return "= " + entry.text + "\n";
        case Kind::Note:
            return "[host] " + entry.text + "\n";
        case Kind::Ui:
            return "[ui] " + entry.text + "\n";
        case Kind::Call:
            return "[call] " + entry.text + "\n";
        case Kind::Box: {
            std::string out = "[box] " + entry.title + "\n";
            size_t start = 0;
            // With `<=`, a text that is empty or ends in a newline still gives a last, empty line:
            // "a\n" has size 2, so start 0 gives "a" and start 2 gives "".
            while (start <= entry.text.size()) {
                size_t end = entry.text.find('\n', start);
                if (end == std::string::npos) end = entry.text.size();
                std::string line = entry.text.substr(start, end - start);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                out += "  | " + line + "\n";
                start = end + 1;
            }
            return out;
        }
    }
    return {};
}

std::string Transcript::Render() const {
    std::string out;
    for (const Entry& entry : entries_) out += Render(entry);
    return out;
}

void Transcript::Add(Entry entry) {
    std::lock_guard lock(mutex_);
    // The echo comes before the move that empties the entry. It runs under the lock, so it must
    // not add an entry itself: the mutex is not recursive.
    if (echo_) echo_(entry);
    if (keep_) entries_.push_back(std::move(entry));
}

}  // namespace velta::host
