/*
 * Replaces known captions in the process's windows with Ukrainian ones, again and again on a
 * timer. The switch sets the shared language flag and starts the timer, and each tick walks the
 * top-level windows, keeps those of this process and compares each child window's text with a
 * fixed table. Repeated passes catch dialogs opened since the last one.
 */
#include "translation.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "velta/abi/ascii_case.h"
#include "velta/module.h"
#include "velta/system_access.h"
#include "working_state.h"

namespace velta::penrook {

namespace {

constexpr uint32_t kTickMilliseconds = 100;
constexpr int kMaxWindowText = 1024;

struct Translation {
    const char* find;
    const char* replacement;
};
constexpr Translation kTranslations[] = {
    {"Отмена", "Відміна"},
    {"&Отмена", "Відміна"},
    {"Cancel", "Відміна"},
    {"Да", "Так"},
    {"&Да", "Так"},
    {"Yes", "Так"},
    {"Нет", "Ні"},
    {"&Нет", "Ні"},
    {"No", "Ні"},
    {"Операция", "Операція"},
    {"Введите имя и пароль администратора СУБД", "Введіть ім'я та пароль адміністратора СКБД"},
    {"Загрузка БД на сервер", "Завантаження БД на сервер"},
    {"Имя", "Ім'я"},
    {"&Загрузка БД на сервер", "Завантаження БД на сервер"},
    {"&Имя", "Ім'я"},
};

std::once_flag g_timerStarted;
std::atomic<bool> g_translating{false};

// Whole texts without case: through the platform's text conversion once it is bound, which knows
// Cyrillic letters; before that, Latin letters only.
bool SameCaption(const std::string& text, const char* find) {
    if (rt::g_meroFormat == nullptr) return ascii::SameName(text, find);
    std::string left = text;
    std::string right = find;
    rt::g_meroFormat->ConvertText(left.data());
    rt::g_meroFormat->ConvertText(right.data());
    return std::strcmp(left.c_str(), right.c_str()) == 0;
}

bool TranslateChild(void* window, intptr_t) {
    const SystemApi* system = rt::Sys();
    char text[kMaxWindowText + 1] = {};
    system->GetWindowText(window, text, sizeof text);
    for (const Translation& translation : kTranslations) {
        // The first match wins. No replacement equals a text searched for, so captions already
        // translated are left alone on later ticks.
        if (!SameCaption(text, translation.find)) continue;
        system->SetWindowText(window, translation.replacement);
        break;
    }
    // True keeps the enumeration going, so the other child windows are visited too.
    return true;
}

bool TranslateTopLevel(void* window, intptr_t) {
    const SystemApi* system = rt::Sys();
    char className[256] = {};
    // A window whose class name cannot be read is passed over; the name itself is not used
    // further.
    if (system->GetClassName(window, className, sizeof className) == 0) return true;
    if (system->GetWindowProcessId(window) == static_cast<uint32_t>(getpid()))
        system->EnumChildWindows(window, TranslateChild, 0);
    return true;
}

void Tick(uintptr_t) { TranslateWindows(); }

}  // namespace

void TranslateWindows() {
    const SystemApi* system = rt::Sys();
    // The exchange comes last, so the flag is taken only when the pass really runs. It returns the
    // earlier value, so a pass begun while another is running leaves at once.
    if (system == nullptr || system->EnumWindows == nullptr || g_translating.exchange(true)) return;
    system->EnumWindows(TranslateTopLevel, 0);
    g_translating = false;
}

void SwitchToUkrainian() {
    State().russianTexts = false;
    // The flag above is set on every call, but the timer is tried for only once, even when the
    // platform offers none.
    std::call_once(g_timerStarted, [] {
        if (const SystemApi* system = rt::Sys(); system != nullptr && system->SetTimer != nullptr)
            system->SetTimer(kTickMilliseconds, Tick);
    });
}

}  // namespace velta::penrook
