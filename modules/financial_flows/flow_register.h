// The register's main procedure, run by `_DornMain`.
#pragma once

namespace velta::dobrant {

void RunFlowRegister();

}  // namespace velta::dobrant
