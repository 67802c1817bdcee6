// Scenario steps that drive forms and the posting module.
#include <cstdint>

#include "kavune/choice_box.h"
#include "lantem/typical_operations.h"
#include "maltorn/list_dialog.h"
#include "peldor/postings.h"
#include "quentar/file_service.h"
#include "scenario.h"
#include "selvan/structure_choice.h"
#include "windows/window_system.h"

namespace velta::host {

bool ScenarioRunner::Ui(const std::vector<std::string>& words) {
    UiAction action;
    std::string error;
    if (!ParseUiAction({words.begin() + 1, words.end()}, action, error)) return Fail(error);
    host_.windows().script().Add(std::move(action));
    return true;
}

// "peldor fail-commits N" fails the next N commits; "peldor state KIND RECORD S" gives a document
// posted by another module its posting state; "peldor template OPERATION FIELD..." has the
// operation's postings generated from those named fields; "peldor editor ANSWER" has the next run of
// the postings editor answer ANSWER (1 the user kept his edit, 0 he left it).
bool ScenarioRunner::Peldor(const std::vector<std::string>& words) {
    if (words.size() == 3 && words[1] == "fail-commits") {
        int count = 0;
        if (!ParseInteger(words[2], count) || count < 0) return Fail("not a count: " + words[2]);
        host_.postings().FailCommits(count);
        return true;
    }
    if (words.size() == 5 && words[1] == "state") {
        uint16_t kind = 0;
        uint32_t record = 0;
        int state = 0;
        if (!ParseInteger(words[2], kind)) return Fail("not a document kind: " + words[2]);
        if (!ParseInteger(words[3], record)) return Fail("not a record: " + words[3]);
        if (!ParseInteger(words[4], state) || state < 0 || state > 2) return Fail("not a posting state: " + words[4]);
        return host_.postings().SetDocState(kind, record, state) || Fail("the posting state was not written");
    }
    if (words.size() >= 4 && words[1] == "template") {
        int32_t operation = 0;
        if (!ParseInteger(words[2], operation)) return Fail("not an operation: " + words[2]);
        host_.postings().generation().SetTemplate(operation, {words.begin() + 3, words.end()});
        return true;
    }
    if (words.size() == 3 && words[1] == "editor") {
        int answer = 0;
        if (!ParseInteger(words[2], answer)) return Fail("not an answer: " + words[2]);
        host_.postings().ScriptEditorRun({answer, std::nullopt});
        return true;
    }
    return Fail("peldor takes fail-commits N, state KIND RECORD S, template OPERATION FIELD... or editor ANSWER");
}

// "lantem choose OPERATION" has the next selection of a typical operation choose it; "lantem place
// KIND OPERATION OPTIONS" adds the operation to the storage places of the kind.
bool ScenarioRunner::Lantem(const std::vector<std::string>& words) {
    int32_t operation = 0;
    if (words.size() == 3 && words[1] == "choose") {
        if (!ParseInteger(words[2], operation)) return Fail("not an operation: " + words[2]);
        QueueOperationChoice(operation);
        return true;
    }
    if (words.size() == 5 && words[1] == "place") {
        int16_t kind = 0;
        uint8_t options = 0;
        if (!ParseInteger(words[2], kind)) return Fail("not a document kind: " + words[2]);
        if (!ParseInteger(words[3], operation)) return Fail("not an operation: " + words[3]);
        if (!ParseInteger(words[4], options)) return Fail("not an option byte: " + words[4]);
        AddStoragePlace(kind, operation, options);
        return true;
    }
    return Fail("lantem takes choose OPERATION or place KIND OPERATION OPTIONS");
}

// "file PATH" has the next file dialog choose the file.
bool ScenarioRunner::FileChoice(const std::vector<std::string>& words) {
    if (words.size() != 2) return Fail("file takes a path");
    QueueFileChoice(words[1]);
    return true;
}

// "list-choice CODE" has the next list dialog choose the row of that code.
bool ScenarioRunner::ListChoice(const std::vector<std::string>& words) {
    if (words.size() != 2) return Fail("list-choice takes a code");
    QueueListChoice(words[1]);
    return true;
}

// "structure-choice STRUCTURE" has the next choice of a budget structure answer that one.
bool ScenarioRunner::StructureChoice(const std::vector<std::string>& words) {
    int32_t structure = 0;
    if (words.size() != 2) return Fail("structure-choice takes a structure");
    if (!ParseInteger(words[1], structure)) return Fail("not a structure: " + words[1]);
    QueueStructureChoice(structure);
    return true;
}

// "choice-box ITEM" has the next choice list of a field pick the item of that text.
bool ScenarioRunner::ChoiceBox(const std::vector<std::string>& words) {
    if (words.size() != 2) return Fail("choice-box takes an item");
    QueueChoiceBoxPick(words[1]);
    return true;
}

bool ScenarioRunner::ScriptPlayed() {
    UiScript& script = host_.windows().script();
    const size_t left = script.Size();
    script.Clear();
    const bool played = !host_.windows().TakeScriptFailure() || Fail("the UI script failed");
    return (left == 0 || Fail("the UI script has " + std::to_string(left) + " actions left")) && played;
}

}  // namespace velta::host
