/*
 * Stands in for the host so that tests can check message boxes without a screen. A box raised
 * through the table from VeltaSystem reaches RecordBox, which stores it and uses up the next
 * queued answer. Both lists live as long as the process, so a test clears the record before
 * comparing it.
 */
#include "fake_system.h"

#include "system/system_layer.h"
#include "velta/abi/system.h"

namespace velta::penrook {

std::vector<RecordedBox>& RecordedBoxes() {
    static std::vector<RecordedBox> boxes;
    return boxes;
}

std::deque<int>& BoxAnswers() {
    static std::deque<int> answers;
    return answers;
}

namespace {

int RecordBox(const char* text, const char* title, uint32_t flags) {
    RecordedBoxes().push_back({title, text, flags});
    if (BoxAnswers().empty()) return 1;
    int answer = BoxAnswers().front();
    BoxAnswers().pop_front();
    return answer;
}

}  // namespace

}  // namespace velta::penrook

extern "C" __attribute__((visibility("default"))) const velta::SystemApi* VeltaSystem() {
    static const velta::SystemApi api = {.MessageBox = velta::penrook::RecordBox,
                                         .GetFileVersion = velta::host::ReadFileVersion,
                                         .RaiseUserCounter = velta::host::RaiseUserCounter,
                                         .ReadMachineValue = velta::host::ReadMachineValue};
    return &api;
}
