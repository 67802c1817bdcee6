// Texts shown in the interface language, as the obligation modules share them.
#pragma once

#include "bilingual.h"

namespace velta::brasko {

using obligations::Bilingual;
using obligations::InLanguage;
using obligations::ShowWarning;
using obligations::UkrainianInterface;

}  // namespace velta::brasko
