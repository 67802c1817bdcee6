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

void ReportNotSaved() {
    static constexpr Bilingual kTitle = {"Ошибка", "Помилка"};
    static constexpr Bilingual kText = {"Изменения не сохранены.", "Зміни не збережено."};
    rt::XMessBoxStr(InLanguage(kTitle), InLanguage(kText), 0, 0);
}

}  // namespace velta::obligations
