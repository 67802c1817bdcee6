// The card through which the pre-posting script of a flow's document kind sees the current flow
// (`g_flow`), and the write-back of what the script changed into the flow's record buffer.
#pragma once

#include <cstdint>

namespace velta::dobrant {

enum FlowScriptEvent : int32_t { kBeforePosting = 13, kBeforeUnposting = 14 };

// The card's document code by the kind of accounting object and the operation; 0 when none.
int16_t FlowCardCode(uint8_t objectKind, uint8_t operation);

void BuildFlowDocCard(uint8_t objectKind);
// False refuses the flow: the script failed or cancelled; nothing is written back then.
bool RunFlowPreTransScript(FlowScriptEvent event);
void ReleaseFlowDocCard();

}  // namespace velta::dobrant
