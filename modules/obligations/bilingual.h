// Texts shown in the interface language: Russian, or Ukrainian when the host says so.
#pragma once

namespace velta::obligations {

struct Bilingual {
    const char* russian;
    const char* ukrainian;
};

bool UkrainianInterface();
const char* InLanguage(const Bilingual& text);

// "Внимание!" / "Увага!" over the text; line breaks are written as backslash-n.
void ShowWarning(const Bilingual& text);

}  // namespace velta::obligations
