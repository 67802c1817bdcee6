// MALTORN's message and question boxes: texts formatted by the platform's formatter, coded
// messages from the kernel's message file, answers to questions from a queue that tests and
// scenario files fill.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "velta/abi/procs/maltorn_boxes.h"

namespace velta::host {

class Host;

class Boxes {
public:
    Boxes(Host& host, const std::filesystem::path& messageFile);

    // The answer of the next question box.
    void PushAnswer(int answer) { answers_.push_back(answer); }
    size_t QueuedAnswers() const { return answers_.size(); }
    // True once after a question found no answer queued.
    bool TakeUnanswered() { return std::exchange(unanswered_, false); }
    // A host module's message in the user's language: the title and the text as the form dictionary
    // translates them, the detail (a record, the engine's error) after the text as it is.
    void Tell(const std::string& title, const std::string& text, const std::string& detail = "");
    // A question shown as it stands; the answer is the next queued one (none: Cancel, noted).
    int Ask(const char* title, const std::string& text);

    static int MessBoxStr(const char* title, const char* format, uint8_t, uint8_t, va_list args);
    static int QueryBoxStr(const char* title, const char* format, uint8_t, uint8_t, va_list args);
    static int MessBox(uint32_t group, int number, va_list args);
    static int QueryBox(uint32_t group, int number, va_list args);
    static int InquiryBox(uint32_t group, int number, va_list options);

    // The format of a coded message in the message file's language; a code the file lacks is noted
    // and shown by its code.
    std::string Message(uint32_t group, int number);

private:
    int Show(const char* title, const char* format, va_list args);
    int Ask(const char* title, const char* format, va_list args);

    Host& host_;
    std::map<std::pair<uint32_t, int>, std::string> messages_;
    std::deque<int> answers_;
    bool unanswered_ = false;
};

}  // namespace velta::host
