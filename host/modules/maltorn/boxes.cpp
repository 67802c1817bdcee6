/*
 * Turns MALTORN's boxes into transcript entries and takes the answers to questions from a queue.
 * The constructor reads the message file and adds the static procedures to the linker; these reach
 * the running host's Boxes through Current(). The coded procedures look a text up by group and
 * number and translate it, and all but InquiryBox then format it with the caller's arguments.
 */
#include "boxes.h"

#include <fstream>
#include <sstream>

#include "core/host.h"
#include "core/linker.h"
#include "kavune/form_dictionary.h"
#include "values/format.h"

namespace velta::host {

namespace {

namespace maltorn = decl::maltorn;

constexpr const char* kCodedTitle = "Сообщение";

Boxes& Current() { return Host::Current()->boxes(); }

// Coded boxes speak the user's language: the message file holds the Russian texts, the form
// dictionary their translations.
std::string Translated(const std::string& text) { return Host::Current()->formDictionary().Translate(text); }

// Lines "group number text", the group in hexadecimal (0x90303) or decimal; '#' starts a comment
// line; "\n" in a text is a line break.
std::map<std::pair<uint32_t, int>, std::string> ReadMessages(const std::filesystem::path& file,
                                                             Transcript& transcript) {
    std::map<std::pair<uint32_t, int>, std::string> messages;
    std::ifstream in(file);
    // An unreadable file is only noted: the loop then reads nothing, and with an empty map each
    // coded message falls back to its code.
    if (!in) transcript.Note("message file " + file.string() + " cannot be read");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string group;
        int number = 0;
        // The group is read as a word because its base is decided only when it is converted below.
        if (!(fields >> group >> number)) {
            transcript.Note("message file: unreadable line: " + line);
            continue;
        }
        std::string text;
        // std::ws drops the blanks between the number and the text; a line that ends after the
        // number gives an empty text.
        std::getline(fields >> std::ws, text);
        // Two characters become one, so the search goes on right after the new line break: in
        // "a\nb" the mark is at 1, and after the replacement b stands at 2, where the search
        // resumes.
        for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
            text.replace(at, 2, "\n");
        // Base 0 takes the base from the prefix, so 0x90303 and 590595 are the same group, while a
        // leading 0 alone would mean octal. A code that occurs twice keeps its last text.
        messages[{static_cast<uint32_t>(std::stoul(group, nullptr, 0)), number}] = text;
    }
    return messages;
}

// A prompt stands at its control; the call log is all a test sees of it.
int ShowPrompt(void*, uint32_t, uint32_t, int) { return 1; }

}  // namespace

Boxes::Boxes(Host& host, const std::filesystem::path& messageFile)
    : host_(host), messages_(ReadMessages(messageFile, host.transcript())) {
    ProcedureTable& maltorn = host.linker().HostModule("MALTORN");
    maltorn.Add<maltorn::s_MessBoxStr_, &Boxes::MessBoxStr>();
    maltorn.Add<maltorn::s_QueryBoxStr_, &Boxes::QueryBoxStr>();
    maltorn.Add<maltorn::s_MessBox_, &Boxes::MessBox>();
    maltorn.Add<maltorn::s_QueryBox_, &Boxes::QueryBox>();
    maltorn.Add<maltorn::s_InquiryBox_, &Boxes::InquiryBox>();
    maltorn.Add<maltorn::ShowPromptSpr_, &ShowPrompt>();
}

void Boxes::Tell(const std::string& title, const std::string& text, const std::string& detail) {
    host_.transcript().Box(Translated(title), Translated(text) + (detail.empty() ? "" : " " + detail));
}

int Boxes::Show(const char* title, const char* format, va_list args) {
    host_.transcript().Box(title ? title : "", values::FormatStd(format, args));
    return 1;
}

int Boxes::Ask(const char* title, const char* format, va_list args) {
    return Ask(title, values::FormatStd(format, args));
}

int Boxes::Ask(const char* title, const std::string& text) {
    host_.transcript().Box(title ? title : "", text);
    // The question is already in the transcript at this point, so its answer or the note follows
    // it. An empty queue gives Cancel at once instead of waiting, and the flag stays set until
    // TakeUnanswered reads it.
    if (answers_.empty()) {
        unanswered_ = true;
        host_.transcript().Note("question unanswered: " + std::to_string(maltorn::kAnswerCancel));
        return maltorn::kAnswerCancel;
    }
    const int answer = answers_.front();
    answers_.pop_front();
    host_.transcript().Answer(std::to_string(answer));
    return answer;
}

std::string Boxes::Message(uint32_t group, int number) {
    auto it = messages_.find({group, number});
    if (it != messages_.end()) return it->second;
    std::ostringstream code;
    // Group 0x90303 with number 5 gives "0x90303/5"; std::dec keeps the number from being written
    // in hexadecimal too.
    code << "0x" << std::hex << group << std::dec << "/" << number;
    host_.transcript().Note("message " + code.str() + " is not in the message file");
    return code.str();
}

int Boxes::MessBoxStr(const char* title, const char* format, uint8_t, uint8_t, va_list args) {
    return Current().Show(title, format, args);
}

int Boxes::QueryBoxStr(const char* title, const char* format, uint8_t, uint8_t, va_list args) {
    return Current().Ask(title, format, args);
}

int Boxes::MessBox(uint32_t group, int number, va_list args) {
    // The format is translated before the arguments are filled in, so a translation has to keep
    // the placeholders in the same order and of the same types.
    return Current().Show(Translated(kCodedTitle).c_str(), Translated(Current().Message(group, number)).c_str(), args);
}

int Boxes::QueryBox(uint32_t group, int number, va_list args) {
    return Current().Ask(Translated(kCodedTitle).c_str(), Translated(Current().Message(group, number)).c_str(), args);
}

// The options only shape the box; the message is shown as the file holds it.
int Boxes::InquiryBox(uint32_t group, int number, va_list) {
    // The unnamed list holds options, not values for the text, so this takes the Ask that does no
    // formatting and a percent sign stays as it is.
    return Current().Ask(Translated(kCodedTitle).c_str(), Translated(Current().Message(group, number)));
}

}  // namespace velta::host
