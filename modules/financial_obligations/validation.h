// The checks a financial obligation passes before it is saved.
#pragma once

namespace velta::brasko {

// 1 accepts the document; 0 refuses it after one message.
int CheckRfoDocument();

}  // namespace velta::brasko
