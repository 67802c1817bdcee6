/*
 * Starts the wait indicator either with a fixed text picked by the user's language or with the
 * caller's text after the run time's XDfmText has filled a local buffer.
 */
#include "wait_message.h"

#include "host_procedures.h"
#include "velta/boxes.h"
#include "velta/procs/maltorn.h"
#include "velta/site.h"

namespace velta::budget {

namespace {

constexpr size_t kTranslationBytes = 4100;

}  // namespace

void WaitMsgStart(const char* text) {
    if (text == nullptr) {
        StartCoffee(rt::XSystemInfo().language == kLanguageUkrainian ? "Очікуйте" : "Ожидайте");
        return;
    }
    char translated[kTranslationBytes];
    rt::XDfmText(text, translated, sizeof translated);
    StartCoffee(translated);
}

}  // namespace velta::budget
