/*
 * Turns the words of one UI step into a UiAction. ParseUiAction tests verb and word count
 * together, and a line that matches no form falls through to the last failure. Rows, keys and
 * codes go through ParseCode, which takes a few event names or a number; free text is put back
 * together by Rest. On false, the reason is in `error`.
 */
#include "ui_script.h"

#include <charconv>
#include <map>

#include "velta/abi/forms.h"

namespace velta::host {

namespace {

// The whole word must be a number in range. `number` can change even on failure: `12x` stores 12
// and then fails on the rest.
bool ParseNumber(const std::string& word, int& number) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), number);
    return ec == std::errc() && end == word.data() + word.size();
}

bool ParseCode(const std::string& word, int& code) {
    static const std::map<std::string, int> kNamed = {
        {"ok", kEventOk}, {"no", kEventNo}, {"cancel", kEventCancel}, {"esc", kEventEsc}, {"enter", kEventEnter}};
    if (auto it = kNamed.find(word); it != kNamed.end()) return code = it->second, true;
    return ParseNumber(word, code);
}

// The words from `first` on, joined by single blanks.
std::string Rest(const std::vector<std::string>& words, size_t first) {
    // Stays empty when `first` is past the last word: that is how `type name` carries an empty
    // text, while `pick` insists on a third word.
    std::string text;
    for (size_t i = first; i < words.size(); ++i) text += (i == first ? "" : " ") + words[i];
    return text;
}

}  // namespace

bool ParseUiAction(const std::vector<std::string>& words, UiAction& action, std::string& error) {
    using Kind = UiAction::Kind;
    const std::string verb = words.empty() ? "" : words[0];
    const size_t n = words.size();
    auto fail = [&](const std::string& why) { return error = why, false; };
    if (verb == "type" && n >= 2) return action = {Kind::Type, words[1], Rest(words, 2)}, true;
    if (verb == "pick" && n >= 3) return action = {Kind::Pick, words[1], Rest(words, 2)}, true;
    // Only code, kind and target are set here, and other fields keep what the caller passed in,
    // while the braced forms replace the whole action. A record id is a plain number, so names
    // such as `ok` fail.
    if (verb == "choose" && n == 3)
        return ParseNumber(words[2], action.code) ? (action.kind = Kind::Choose, action.target = words[1], true)
                                                  : fail("not a record id: " + words[2]);
    if (verb == "press" && n == 2)
        return ParseCode(words[1], action.code) ? (action.kind = Kind::Press, true) : fail("not a code: " + words[1]);
    if (verb == "check" && n == 3 && (words[2] == "on" || words[2] == "off"))
        return action = {Kind::Check, words[1], {}, words[2] == "on" ? 1 : 0}, true;
    if (verb == "mark" && n == 3)
        return ParseCode(words[2], action.code) ? (action.kind = Kind::Mark, action.target = words[1], true)
                                                : fail("not a row: " + words[2]);
    if (verb == "select" && n == 3)
        return ParseCode(words[2], action.code) ? (action.kind = Kind::Select, action.target = words[1], true)
                                                : fail("not a row: " + words[2]);
    // ParseCode has to store the row in action.code first, since the braces copy it from there.
    // `edit list 2 name New text` gives target `list`, code 2, last field `name` and the text `New
    // text`.
    if (verb == "edit" && n >= 5)
        return ParseCode(words[2], action.code)
                   ? (action = {Kind::Edit, words[1], Rest(words, 4), action.code, words[3]}, true)
                   : fail("not a row: " + words[2]);
    if (verb == "page" && n == 2) return action = {Kind::Page, words[1], {}}, true;
    if (verb == "answer" && n == 2)
        return ParseCode(words[1], action.code) ? (action.kind = Kind::Answer, true) : fail("not a code: " + words[1]);
    if (verb == "expect-box" && n >= 2) return action = {Kind::ExpectBox, Rest(words, 1), {}}, true;
    if (verb == "expect" && n == 3) return action = {Kind::Expect, words[1], words[2]}, true;
    if (verb == "expect-text" && n >= 2) return action = {Kind::ExpectText, words[1], Rest(words, 2)}, true;
    if (verb == "expect-style" && n == 4)
        return ParseCode(words[2], action.code) ? (action = {Kind::ExpectStyle, words[1], words[3], action.code}, true)
                                                : fail("not a row: " + words[2]);
    if (verb == "break" && n == 1) return action = {Kind::Break, {}, {}}, true;
    if (verb == "close" && n == 1) return action = {Kind::Close, {}, {}}, true;
    if (verb == "key" && n == 2)
        return ParseCode(words[1], action.code) ? (action.kind = Kind::Key, true) : fail("not a key: " + words[1]);
    if (verb == "key-in" && n == 3)
        return ParseCode(words[2], action.code) ? (action.kind = Kind::KeyIn, action.target = words[1], true)
                                                : fail("not a key: " + words[2]);
    // A known verb with a wrong number of words ends here as well: `press` alone gives `not a UI
    // action: press`.
    return fail("not a UI action: " + Rest(words, 0));
}

}  // namespace velta::host
