// The texts of the commitment editor's audit records.
#pragma once

#include "bilingual.h"

namespace velta::savrel {

// Formatted with the register day's accounting object and date.
inline constexpr obligations::Bilingual kCommitmentAudit = {"Юридическое обязательство по счету: %s Дата: %v",
                                                            "Юридичне зобов'язання по рахунку: %s Дата: %v"};
inline constexpr obligations::Bilingual kRegisterAudit = {"Реестр обязательств", "Реєстр зобов'язань"};

}  // namespace velta::savrel
