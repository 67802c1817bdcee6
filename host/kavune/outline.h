// KAVUNE's outlines (tree grids): without a screen a node made visible is only recorded.
#pragma once

namespace velta::host {

class Host;

void RegisterOutlines(Host& host);

}  // namespace velta::host
