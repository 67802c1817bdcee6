/*
 * Turns the words of a scenario's "ui" line into a UiAction and an action back into such a line,
 * with one verb table serving both directions. ParseUiAction finds the verb, checks the word count
 * for that kind and fills the target, text, code and column the player reads. UiActionText writes
 * the same fields in the same order, and the player logs its result before carrying out each
 * action. A new kind therefore needs an entry in the table and a case in both switches.
 */
#include "ui_script.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

#include "velta/abi/forms.h"

namespace velta::host {

namespace {

using Kind = UiAction::Kind;

// Each action's verb as a scenario writes it.
constexpr std::pair<const char*, Kind> kVerbs[] = {{"type", Kind::Type},
                                                   {"pick", Kind::Pick},
                                                   {"choose", Kind::Choose},
                                                   {"press", Kind::Press},
                                                   {"check", Kind::Check},
                                                   {"select", Kind::Select},
                                                   {"mark", Kind::Mark},
                                                   {"edit", Kind::Edit},
                                                   {"page", Kind::Page},
                                                   {"answer", Kind::Answer},
                                                   {"expect-box", Kind::ExpectBox},
                                                   {"expect", Kind::Expect},
                                                   {"expect-text", Kind::ExpectText},
                                                   {"expect-style", Kind::ExpectStyle},
                                                   {"break", Kind::Break},
                                                   {"close", Kind::Close},
                                                   {"key", Kind::Key},
                                                   {"key-in", Kind::KeyIn},
                                                   {"line", Kind::Line},
                                                   {"focus", Kind::Focus},
                                                   {"expect-cell", Kind::ExpectCell}};

// CodeWord prints the first entry whose value matches, so if two names shared a value, the earlier
// one would be printed.
constexpr std::pair<const char*, int> kNamedCodes[] = {
    {"ok", kEventOk}, {"no", kEventNo}, {"cancel", kEventCancel}, {"esc", kEventEsc}, {"enter", kEventEnter}};

// The whole word has to be a decimal number: "-3" passes, while "", "+3", "12a" and a value too
// large for int fail. After a failure the number may still have been written ("12a" leaves 12), so
// callers go by the result alone.
bool ParseNumber(const std::string& word, int& number) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), number);
    return ec == std::errc() && end == word.data() + word.size();
}

// Names are tried first and match case-sensitively; any other word has to be a number.
bool ParseCode(const std::string& word, int& code) {
    for (const auto& [name, value] : kNamedCodes)
        if (word == name) return code = value, true;
    return ParseNumber(word, code);
}

std::string CodeWord(int code) {
    for (const auto& [name, value] : kNamedCodes)
        if (code == value) return name;
    return std::to_string(code);
}

// The words from `first` on, joined by single blanks.
std::string Rest(const std::vector<std::string>& words, size_t first) {
    std::string text;
    // Starting past the last word gives an empty text, which is how "type amount" comes to carry
    // no text.
    for (size_t i = first; i < words.size(); ++i) text += (i == first ? "" : " ") + words[i];
    return text;
}

}  // namespace

std::vector<std::string> UiActionVerbs() {
    std::vector<std::string> verbs;
    for (const auto& [verb, kind] : kVerbs) verbs.emplace_back(verb);
    return verbs;
}

std::vector<int> LinePositions(const std::string& text) {
    std::vector<int> positions;
    size_t start = 0;
    for (;;) {
        const size_t slash = text.find('/', start);
        int position = 0;
        // Without a further slash the length is far too large and substr cuts it at the end of the
        // text. For "1/2" the passes read "1", then "2"; "1/" leaves an empty last piece, and
        // that, like a position of 0, makes the whole result empty.
        if (!ParseNumber(text.substr(start, slash - start), position) || position < 1) return {};
        positions.push_back(position);
        if (slash == std::string::npos) return positions;
        start = slash + 1;
    }
}

// Some kinds replace the whole action, while those read through coded set only their own fields
// and keep what the others held, so the caller passes a fresh action. After a false result the
// action may be partly filled.
bool ParseUiAction(const std::vector<std::string>& words, UiAction& action, std::string& error) {
    const size_t n = words.size();
    auto fail = [&](const std::string& why) { return error = why, false; };
    // The check of n keeps an empty line from reading words[0]; it ends as an unknown action
    // instead.
    const auto* verb = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                                    [&](const auto& entry) { return n > 0 && words[0] == entry.first; });
    if (verb == std::end(kVerbs)) return fail("not a UI action: " + Rest(words, 0));
    const Kind kind = verb->second;
    // The number at `index` (or a named code where `named`); the word before it, if any after the
    // verb, names the control.
    auto coded = [&](size_t index, bool named, const char* what) {
        action.kind = kind;
        // In "press ok" the code is word 1 and there is no target; in "select orders 3" it is word
        // 2, and "orders" becomes the target.
        if (index > 1) action.target = words[1];
        return (named ? ParseCode(words[index], action.code) : ParseNumber(words[index], action.code)) ||
               fail(std::string("not a ") + what + ": " + words[index]);
    };
    switch (kind) {
        case Kind::Type:
        case Kind::ExpectText:
            // Two words are enough: the empty text then clears the field, or expects it to show
            // nothing.
            if (n >= 2) return action = {kind, words[1], Rest(words, 2)}, true;
            break;
        case Kind::Pick:
            if (n >= 3) return action = {kind, words[1], Rest(words, 2)}, true;
            break;
        case Kind::Choose:
            // A record id has to be a number, so the named codes are refused here.
            if (n == 3) return coded(2, false, "record id");
            break;
        case Kind::Press:
        case Kind::Answer:
            if (n == 2) return coded(1, true, "code");
            break;
        case Kind::Key:
            if (n == 2) return coded(1, true, "key");
            break;
        case Kind::KeyIn:
            if (n == 3) return coded(2, true, "key");
            break;
        case Kind::Check:
            if (n == 3 && (words[2] == "on" || words[2] == "off"))
                return action = {kind, words[1], {}, words[2] == "on" ? 1 : 0}, true;
            break;
        case Kind::Mark:
        case Kind::Select:
            if (n == 3) return coded(2, true, "row");
            break;
        case Kind::Edit:
            if (n < 5) break;
            // Returns at once because coded has already given the precise reason; a break would
            // replace it with the general message below.
            if (!coded(2, true, "row")) return false;
            action.column = words[3];
            // The value may have several words: "edit orders 2 Note two words" gives row 2, column
            // Note and the text "two words".
            action.text = Rest(words, 4);
            return true;
        case Kind::Page:
            if (n == 2) return action = {kind, words[1], {}}, true;
            break;
        case Kind::ExpectBox:
            // The expected text goes into the target, which is where the player's ExpectBox looks
            // for it.
            if (n >= 2) return action = {kind, Rest(words, 1), {}}, true;
            break;
        case Kind::Expect:
            if (n == 3) return action = {kind, words[1], words[2]}, true;
            break;
        case Kind::ExpectStyle:
            if (n != 4) break;
            if (!coded(2, true, "row")) return false;
            // The styles are a single word such as "1,64", compared as text with the list the
            // player joins by commas.
            action.text = words[3];
            return true;
        case Kind::Break:
        case Kind::Close:
            if (n == 1) return action = {kind, {}, {}}, true;
            break;
        case Kind::Line:
            // Checked here so that a malformed line is refused while parsing; the action keeps the
            // text, and the player splits it again when it moves the outline.
            if (n == 2 && LinePositions(words[1]).empty()) return fail("not a line: " + words[1]);
            if (n == 2) return action = {kind, {}, words[1]}, true;
            break;
        case Kind::Focus:
            if (n == 2) return action = {kind, words[1], {}}, true;
            break;
        case Kind::ExpectCell:
            // Has to come before the general form, which would take "total" for the column.
            // "expect-cell total 0x6000191 15" gives that column as the target, "15" as the text
            // and the code 1.
            if (n >= 4 && words[1] == "total") return action = {kind, words[2], Rest(words, 3), 1}, true;
            if (n >= 3) return action = {kind, words[1], Rest(words, 2)}, true;
            break;
    }
    // Reached by each break above: the verb is known, but the number or form of its words does not
    // fit.
    return fail("not a UI action: " + Rest(words, 0));
}

std::string UiActionText(const UiAction& action) {
    const auto* verb = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                                    [&](const auto& entry) { return entry.second == action.kind; });
    // The result of the search is used unchecked, which holds only while each kind has an entry in
    // kVerbs.
    std::string text = verb->first;
    auto add = [&](const std::string& word) {
        // An empty part adds no blank, so a type action without text prints as "type amount".
        if (!word.empty()) text += " " + word;
    };
    switch (action.kind) {
        case Kind::Type:
        case Kind::Pick:
        case Kind::Expect:
        case Kind::ExpectText:
            add(action.target);
            add(action.text);
            break;
        case Kind::Choose:
            add(action.target);
            add(std::to_string(action.code));
            break;
        case Kind::Press:
        case Kind::Answer:
        case Kind::Key:
            add(CodeWord(action.code));
            break;
        case Kind::KeyIn:
            add(action.target);
            add(CodeWord(action.code));
            break;
        case Kind::Check:
            add(action.target);
            add(action.code != 0 ? "on" : "off");
            break;
        case Kind::Mark:
        case Kind::Select:
            add(action.target);
            // Rows print as numbers, since CodeWord would turn a row that happens to equal a named
            // code into that name.
            add(std::to_string(action.code));
            break;
        case Kind::Edit:
            add(action.target);
            add(std::to_string(action.code));
            add(action.column);
            add(action.text);
            break;
        case Kind::ExpectStyle:
            add(action.target);
            add(std::to_string(action.code));
            add(action.text);
            break;
        case Kind::Page:
        case Kind::ExpectBox:
        case Kind::Focus:
            add(action.target);
            break;
        case Kind::Line:
            add(action.text);
            break;
        case Kind::ExpectCell:
            // The code tells the total line from the current one, and the word goes before the
            // column, where ParseUiAction looks for it.
            if (action.code != 0) add("total");
            add(action.target);
            add(action.text);
            break;
        case Kind::Break:
        case Kind::Close:
            break;
    }
    return text;
}

}  // namespace velta::host
