/*
 * Chooses between the Russian and Ukrainian texts by the interface language, asked anew at each
 * call; Russian also serves when the system information is absent or names another language.
 */
#include "bilingual.h"

#include "velta/boxes.h"
#include "velta/procs/maltorn.h"

namespace velta::obligations {

bool UkrainianInterface() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr && info->language == kLanguageUkrainian;
}

const char* InLanguage(const Bilingual& text) { return UkrainianInterface() ? text.ukrainian : text.russian; }

void ShowWarning(const Bilingual& text) {
    static constexpr Bilingual kTitle = {"Внимание!", "Увага!"};
    rt::XMessBoxStr(InLanguage(kTitle), InLanguage(text), 0, 0);  // constant texts, no directives
}

}  // namespace velta::obligations
