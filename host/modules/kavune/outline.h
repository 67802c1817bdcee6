// KAVUNE's outlines (tree grids). Without a screen an outline is built through its procedure when
// shown: each node's caption goes to the transcript, indented by its level, and a node made visible
// is only recorded. The handle a module gets is the outline's record (kavune::OutlineRecord), whose
// state tells whether the cursor stands on a line.
#pragma once

namespace velta::host {

class Host;

void RegisterOutlines(Host& host);

}  // namespace velta::host
