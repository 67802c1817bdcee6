/*
 * Runs a scenario against a Host and writes its steps, answers and failures to the host's
 * transcript. Execute looks up a step's first word in the table from Steps and calls the member
 * function found there; a failing step returns false through Fail, and Run carries on with the
 * next one. The steps share callerState_, which `state` and `task-state` fill and `call` can pass
 * to a module procedure. Box answers and UI actions have to be queued before the call that uses
 * them, and Finish fails a run that ends with some left.
 */
#include "scenario.h"

#include <charconv>

#include "core/linker.h"
#include "core/loader.h"
#include "core/module_call.h"
#include "kavune/choice_box.h"
#include "maltorn/boxes.h"
#include "maltorn/list_dialog.h"
#include "quentar/file_service.h"
#include "quentar/module_state.h"
#include "selvan/structure_choice.h"
#include "system/system_layer.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

// A procedure called from a scenario takes only integers (0 for a pointer) and answers an integer:
// on x86-64 each argument and the answer travel in a register of their own.
using Wide = intptr_t;
// Picks the function type by the number of arguments, so `procedure` must really take that many.
// The default case reads a[4] and a[5] and so needs exactly six; Call turns away longer lists
// before they get here.
Wide CallWithIntegers(void* procedure, const std::vector<Wide>& a) {
    switch (a.size()) {
        case 0:
            return reinterpret_cast<Wide (*)()>(procedure)();
        case 1:
            return reinterpret_cast<Wide (*)(Wide)>(procedure)(a[0]);
        case 2:
            return reinterpret_cast<Wide (*)(Wide, Wide)>(procedure)(a[0], a[1]);
        case 3:
            return reinterpret_cast<Wide (*)(Wide, Wide, Wide)>(procedure)(a[0], a[1], a[2]);
        case 4:
            return reinterpret_cast<Wide (*)(Wide, Wide, Wide, Wide)>(procedure)(a[0], a[1], a[2], a[3]);
        case 5:
            return reinterpret_cast<Wide (*)(Wide, Wide, Wide, Wide, Wide)>(procedure)(a[0], a[1], a[2], a[3], a[4]);
        default:
            return reinterpret_cast<Wide (*)(Wide, Wide, Wide, Wide, Wide, Wide)>(procedure)(a[0], a[1], a[2], a[3],
                                                                                             a[4], a[5]);
    }
}

// The answer as declared: only its own width of the register is defined.
std::string Answered(Wide answer, uintptr_t signature) {
    // The signature holds the result's width in bytes, so a 2-byte answer gives 16 bits. A width
    // of 0, or of 8 bytes and more, prints the whole register as a signed number, which also keeps
    // the shift below under 64, where it would be undefined.
    const unsigned bits = 8 * static_cast<unsigned>((signature >> kSignatureResultShift) & 0xFF);
    if (bits == 0 || bits >= 64) return std::to_string(answer);
    // Bits above the declared width may be leftovers and are masked off. With 16 bits, 0x1234FFFF
    // becomes 0xFFFF: 65535 when unsigned, and 65535 - 65536 = -1 when signed, as bit 15 is set.
    const uint64_t value = static_cast<uint64_t>(answer) & ((uint64_t{1} << bits) - 1);
    const uint64_t sign = uint64_t{1} << (bits - 1);
    if ((signature & kSignatureSigned) != 0 && (value & sign) != 0)
        return std::to_string(static_cast<int64_t>(value) - static_cast<int64_t>(sign << 1));
    return std::to_string(value);
}

constexpr size_t kMaxCallArguments = 6;

}  // namespace

bool ScenarioRunner::Run(std::istream& scenario) {
    bool ok = true;
    // Execute stands left of && so that it runs even after an earlier step has failed; swapped,
    // the first failure would skip the rest. Finish comes first below for the same reason.
    for (const ScenarioStep& step : ParseScenario(scenario)) ok = Execute(step) && ok;
    return Finish() && ok;
}

bool ScenarioRunner::RunStep(const std::string& line) {
    const ScenarioStep step = ParseStep(line);
    return (step.words.empty() && !step.comment) || Execute(step);
}

const std::map<std::string, ScenarioRunner::StepKind, std::less<>>& ScenarioRunner::Steps() {
    // An entry sets either the first pointer or, after a nullptr, the second, and Execute calls
    // the one that is set. StepVerbs reads the same map, so a verb added here is listed there too,
    // in sorted order.
    static const std::map<std::string, StepKind, std::less<>> steps = {
        {"load", {&ScenarioRunner::Load}},
        {"unload", {&ScenarioRunner::Unload}},
        {"exports", {&ScenarioRunner::Exports}},
        {"call", {&ScenarioRunner::Call}},
        {"main", {&ScenarioRunner::Main}},
        {"script", {&ScenarioRunner::Script}},
        {"answer", {&ScenarioRunner::Answer}},
        {"state", {&ScenarioRunner::State}},
        {"task-state", {&ScenarioRunner::TaskState}},
        {"current", {&ScenarioRunner::Current}},
        {"ui", {&ScenarioRunner::Ui, nullptr, true}},
        {"peldor", {&ScenarioRunner::Peldor}},
        {"lantem", {&ScenarioRunner::Lantem}},
        {"file", {&ScenarioRunner::FileChoice}},
        {"list-choice", {&ScenarioRunner::ListChoice}},
        {"structure-choice", {&ScenarioRunner::StructureChoice}},
        {"choice-box", {&ScenarioRunner::ChoiceBox}},
        {"new-database", {&ScenarioRunner::NewDatabase}},
        {"host-tables", {&ScenarioRunner::HostTables}},
        {"stand-ins", {&ScenarioRunner::StandIns}},
        {"sql", {nullptr, &ScenarioRunner::Sql}},
        {"query", {nullptr, &ScenarioRunner::Query}},
        {"import", {&ScenarioRunner::Import}},
        {"closing", {&ScenarioRunner::Closing}},
        {"clock", {&ScenarioRunner::Clock}},
        {"penrook", {nullptr, &ScenarioRunner::Penrook}},
        {"dialog", {&ScenarioRunner::Dialog, nullptr, true}},
        {"cargo", {&ScenarioRunner::Cargo}},
        {"marks", {&ScenarioRunner::Marks}},
        {"report", {&ScenarioRunner::Report}},
    };
    return steps;
}

std::vector<std::string> ScenarioRunner::StepVerbs() {
    std::vector<std::string> verbs;
    for (const auto& [verb, kind] : Steps()) verbs.push_back(verb);
    return verbs;
}

bool ScenarioRunner::Execute(const ScenarioStep& step) {
    if (step.comment) {
        host_.transcript().Heading(*step.comment);
        return true;
    }
    std::string joined;
    for (size_t i = 0; i < step.words.size(); ++i)
        joined += (joined.empty() ? "" : " ") + (IsScriptedPassword(step.words, i) ? kHiddenPassword : step.words[i]);
    const auto found = Steps().find(step.words[0]);
    if (found != Steps().end() && found->second.queues)
        host_.transcript().QueuedStep(joined);
    else
        host_.transcript().Step(joined);
    if (found == Steps().end()) return Fail("unknown step: " + step.words[0]);
    // A std::exception thrown by a step becomes an ordinary failure with its text, so the steps
    // after it still run; anything else thrown passes through.
    try {
        const StepKind& kind = found->second;
        return kind.words != nullptr ? (this->*kind.words)(step.words) : (this->*kind.whole)(step);
    } catch (const std::exception& error) {
        return Fail(step.words[0] + ": " + error.what());
    }
}

bool ScenarioRunner::Finish() {
    const struct {
        size_t left;
        const char* what;
    } queues[] = {{host_.windows().script().Size(), "ui actions never played"},
                  {host_.boxes().QueuedAnswers(), "answers never used"},
                  {host_.system().dialogs().Pending().size(), "dialog actions never played"},
                  {QueuedFileChoices(), "file choices never used"},
                  {QueuedListChoices(), "list choices never used"},
                  {QueuedStructureChoices(), "structure choices never used"},
                  {QueuedChoiceBoxPicks(), "choice-box picks never used"}};
    bool ok = true;
    // Fail is evaluated before `&& ok`, so each queue with something left gets its own note, not
    // just the first.
    for (const auto& queue : queues)
        ok = (queue.left == 0 || Fail("the run ended with " + std::to_string(queue.left) + " " + queue.what)) && ok;
    // Called before ok is looked at, since it also rolls back an open transaction and has to do so
    // even when a queue has already failed the run.
    return TransactionClosed() && ok;
}

// Returns false so that callers can write `condition || Fail(...)`, which notes the reason only
// when the condition does not hold.
bool ScenarioRunner::Fail(const std::string& why) {
    host_.transcript().Note("step failed: " + why);
    return false;
}

bool ScenarioRunner::Load(const std::vector<std::string>& words) {
    if (words.size() != 2) return Fail("load takes a module code");
    dataInUse_ = true;
    return host_.loader().Load(words[1]) != 0 || Fail("module " + words[1] + " not loaded");
}

bool ScenarioRunner::Unload(const std::vector<std::string>& words) {
    if (words.size() != 2) return Fail("unload takes a module code");
    return host_.loader().Unload(words[1]) != 0 || Fail("module " + words[1] + " is not loaded");
}

bool ScenarioRunner::Exports(const std::vector<std::string>& words) {
    if (words.size() != 2) return Fail("exports takes a module code");
    void* image = host_.loader().Find(words[1]);
    auto startVelta =
        image ? reinterpret_cast<int (*)(ModuleDescriptor**)>(host_.system().GetProcAddress(image, "StartVelta"))
              : nullptr;
    ModuleDescriptor* record = nullptr;
    ModuleCall call(host_);
    if (startVelta == nullptr || !startVelta(&record) || record == nullptr)
        return Fail("module " + words[1] + " hands out no module record");
    // The list ends at an entry with neither name nor procedure. One with a procedure but no name
    // is still listed, as an empty answer, so a missing name alone must not end the loop.
    for (const ExportEntry* entry = record->exports.list; entry && (entry->name || entry->procedure); ++entry)
        host_.transcript().Answer(entry->name ? entry->name : "");
    return true;
}

bool ScenarioRunner::Call(const std::vector<std::string>& words) {
    if (words.size() < 3) return Fail("call takes a module code and a procedure name");
    if (words.size() - 3 > kMaxCallArguments) return Fail("call takes at most 4 arguments");
    const std::string name = words[1] + "." + words[2];
    const Procedure procedure = host_.linker().FindProcedure(words[1], words[2]);
    if (procedure.address == nullptr) return Fail(name + " is not registered");
    // The call goes through a cast that nothing checks, so the kind, number and pointers of the
    // arguments are first tested against the registered signature. `call mod proc 1 2` has five
    // words, so 5 - 3 = 2 must equal the declared arity.
    if ((procedure.signature & kSignatureIntegers) == 0)
        return Fail(name + " does not take integers and pointers and answer an integer");
    const size_t declared = procedure.signature & kSignatureArity;
    if (declared != words.size() - 3) return Fail(name + " takes " + std::to_string(declared) + " arguments");
    std::vector<Wide> arguments;
    for (size_t i = 0; i + 3 < words.size(); ++i) {
        const std::string& word = words[i + 3];
        const bool pointer = (procedure.signature >> (kSignaturePointerShift + i) & 1) != 0;
        Wide value = 0;
        // The procedure gets the address of callerState_ itself, so what it writes there is seen
        // by later calls until `state` or `task-state` refills it. For an argument that is not a
        // pointer, `state` fails as a non-integer.
        if (pointer && word == "state") {
            value = reinterpret_cast<Wide>(callerState_.data());
        } else if (!ParseInteger(word, value)) {
            return Fail("not an integer: " + word);
        } else if (pointer && value != 0) {
            return Fail(name + " takes a pointer as argument " + std::to_string(i + 1) +
                        ": only 0 or state can be passed");
        }
        arguments.push_back(value);
    }
    dataInUse_ = true;
    Wide answer = 0;
    {
        ModuleCall call(host_);
        answer = CallWithIntegers(procedure.address, arguments);
    }
    host_.transcript().Answer(Answered(answer, procedure.signature));
    // Both end checks run even if this one fails: its result is kept in a variable, and
    // ScriptPlayed stands left of &&, where it can still drop what is left of the UI script.
    const bool answered = !host_.boxes().TakeUnanswered() || Fail("a question box found no answer");
    return ScriptPlayed() && answered;
}

bool ScenarioRunner::Main(const std::vector<std::string>& words) {
    if (words.size() != 2 && words.size() != 3) return Fail("main takes a module code and at most one word");
    if (host_.loader().Find(words[1]) == nullptr) return Fail(words[1] + " is not loaded");
    const Loader::MainProcedure entry = host_.loader().FindMain(words[1]);
    if (entry == nullptr) return Fail(words[1] + " has no _DornMain");
    dataInUse_ = true;
    int answer = 0;
    {
        ModuleCall call(host_);
        // With a word the procedure gets (module, word), as the host hands its task's arguments.
        std::vector<std::string> arguments(words.begin() + 1, words.end());
        // The pointers lead into the strings of `arguments`, which must stay as they are until the
        // entry returns. `main mod word` passes a count of 2 and mod, word, null; without a word
        // the entry gets 0 and a null pointer.
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        answer = words.size() == 3 ? entry(2, argv.data()) : entry(0, nullptr);
    }
    host_.transcript().Answer(std::to_string(answer));
    const bool answered = !host_.boxes().TakeUnanswered() || Fail("a question box found no answer");
    return ScriptPlayed() && answered;
}

bool ScenarioRunner::Answer(const std::vector<std::string>& words) {
    int code = 0;
    if (words.size() != 2) return Fail("answer takes an answer code");
    if (!ParseInteger(words[1], code)) return Fail("not an answer code: " + words[1]);
    host_.boxes().PushAnswer(code);
    return true;
}

bool ScenarioRunner::State(const std::vector<std::string>& words) {
    if (words.size() - 1 > callerState_.size())
        return Fail("state takes at most " + std::to_string(callerState_.size()) + " words");
    // Clearing first makes the words not given 0: `state 5 7` sets the first two cells and leaves
    // the other 41 at 0. A bad word stops midway, with the words before it already stored.
    callerState_.fill(0);
    for (size_t i = 1; i < words.size(); ++i) {
        if (!ParseInteger(words[i], callerState_[i - 1])) return Fail("not a 16-bit integer: " + words[i]);
    }
    return true;
}

// A window that keeps its task state between runs starts from the one the user left.
bool ScenarioRunner::TaskState(const std::vector<std::string>& words) {
    uint32_t task = 0;
    if (words.size() != 2 || !ParseInteger(words[1], task)) return Fail("task-state takes a task code");
    ModuleState::LoadSaveTaskStt(1, 0, host_.systemInfo().user, task, callerState_.data(), sizeof callerState_);
    return true;
}

}  // namespace velta::host
