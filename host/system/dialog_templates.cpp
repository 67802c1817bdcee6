/*
 * Keeps a fixed table of dialogs and finds one by its number. The table is built on the first
 * lookup and then stays in place, so a caller may hold the returned pointer instead of copying the
 * template.
 */
#include "dialog_templates.h"

namespace velta::host {

namespace {

constexpr const char* kStatic = "Static";
constexpr const char* kEdit = "Edit";
constexpr const char* kButton = "Button";
constexpr const char* kProgress = "msctls_progress32";

const std::vector<DialogTemplate>& Templates() {
    // Being a local static, it is built once even if two threads make the first lookup together.
    static const std::vector<DialogTemplate> templates = {
        {9, "", {{1005, kStatic, ""}, {1002, kProgress, ""}, {1003, kProgress, ""}, {2, kButton, "Отмена"}}},
        {102,
         "Загрузка БД на сервер",
         {{kNoControlId, kStatic, "Введите имя и пароль администратора СУБД"},
          {kNoControlId, kStatic, "Имя:"},
          {1001, kEdit, ""},
          {kNoControlId, kStatic, "Пароль:"},
          {1002, kEdit, "", true},
          {1, kButton, "OK"},
          {2, kButton, "Отмена"}}},
        {103,
         "Обновление таблиц",
         {{kNoControlId, kButton, "Операция"},
          {1006, kStatic, "Идет обновление таблиц предприятия:"},
          {1007, kStatic, "Таблица:"},
          {1004, kStatic, ""},
          {1005, kStatic, ""},
          {1009, kStatic, ""},
          {1008, kProgress, ""}}},
        {104,
         "Завантаження БД на сервер",
         {{kNoControlId, kStatic, "Введіть ім'я та пароль адміністратора СУБД"},
          {kNoControlId, kStatic, "Ім'я:"},
          {1001, kEdit, ""},
          {kNoControlId, kStatic, "Пароль:"},
          {1002, kEdit, "", true},
          {1, kButton, "OK"},
          {2, kButton, "Відміна"}}},
    };
    return templates;
}

}  // namespace

// Scans in table order and stops at the first match, so ids must stay distinct. 103 gives the
// third entry, 100 gives null.
const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate& dialog : Templates())
        if (dialog.id == id) return &dialog;
    return nullptr;
}

}  // namespace velta::host
