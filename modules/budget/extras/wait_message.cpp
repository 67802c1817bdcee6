#include "wait_message.h"

#include "host_procedures.h"
#include "velta/boxes.h"
#include "velta/procs/maltorn.h"

namespace velta::budget {

namespace {

constexpr size_t kTranslationBytes = 4100;
constexpr uint8_t kUkrainian = 2;

}  // namespace

void WaitMsgStart(const char* text) {
    if (text == nullptr) {
        const SystemInfo* info = maltorn::s_GetDornInfo_();
        StartCoffee(info != nullptr && info->language == kUkrainian ? "Очікуйте" : "Ожидайте");
        return;
    }
    char translated[kTranslationBytes];
    rt::XDfmText(text, translated, sizeof translated);
    StartCoffee(translated);
}

}  // namespace velta::budget
