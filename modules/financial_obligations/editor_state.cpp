/*
 * Checks that the RubFin table is open before an obligation is read; when it is not, the user is
 * warned here, so callers need no message of their own.
 */
#include "editor_state.h"

#include "messages.h"
#include "obligation_tables.h"
#include "velta/tables.h"

namespace velta::brasko {
namespace {

constexpr Bilingual kNotReadable = {"Финансовое обязательство не может быть прочитано:\\nтаблица RubFin не открыта.",
                                    "Фінансове зобов'язання не може бути прочитане:\\nтаблиця RubFin не відкрита."};

}  // namespace

bool ObligationsReadable() {
    if (rt::XIsOpen(&obligations::g_rubFinTable) != 0) return true;
    ShowWarning(kNotReadable);
    return false;
}

}  // namespace velta::brasko
