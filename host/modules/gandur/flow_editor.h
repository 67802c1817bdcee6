// GANDUR's editor of a flow, as far as the flows register relies on it: scripted, each answer one a
// test or scenario queued (non-zero: the flow was kept), none kept when the queue is empty.
#pragma once

namespace velta::host {

class Host;

void RegisterFlowEditor(Host& host);
// The next opening of a flow's editor answers this.
void QueueFlowEditAnswer(int kept);

}  // namespace velta::host
