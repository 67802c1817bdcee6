// The dialog step: what the user does in the next dialog of the system layer that calls for it
// (the administration library's login and progress dialogs).
#include "scenario.h"
#include "system/system_layer.h"

namespace velta::host {

bool IsScriptedPassword(const std::vector<std::string>& words, size_t index) {
    return index == 3 && words.size() > 3 && words[0] == "dialog" && words[1] == "login";
}

bool ScenarioRunner::Dialog(const std::vector<std::string>& words) {
    if (words.size() == 4 && words[1] == "login") {
        host_.system().dialogs().Queue({DialogAction::Kind::Login, 0, words[2], words[3]});
        return true;
    }
    int control = 0;
    if (words.size() >= 3 && words[1] == "cancel") {
        if (!ParseInteger(words[2], control)) return Fail("not a control: " + words[2]);
        std::string text;
        for (size_t i = 3; i < words.size(); ++i) text += (i > 3 ? " " : "") + words[i];
        host_.system().dialogs().Queue({DialogAction::Kind::Cancel, control, text, {}});
        return true;
    }
    return Fail("dialog takes login USER PASSWORD or cancel CONTROL [TEXT]");
}

}  // namespace velta::host
