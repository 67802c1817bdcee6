/*
 * Finds out where a read of the exchange file failed, words the stop in the interface language and
 * shows it in a box.
 */
#include "import_stop.h"

#include "bilingual.h"
#include "velta/boxes.h"
#include "velta/exchange.h"

namespace velta::obligations {

namespace {

constexpr size_t kFieldBytes = 64;

constexpr Bilingual kTitle = {"Ошибка", "Помилка"};
constexpr Bilingual kStopped = {"Импорт остановлен. Файл: ", "Імпорт зупинено. Файл: "};
constexpr Bilingual kRecord = {", запись: ", ", запис: "};
constexpr Bilingual kField = {", поле: ", ", поле: "};

}  // namespace

ImportStop UnreadRecord(const std::string& file) {
    char field[kFieldBytes] = "";
    // The field name stays empty unless the call fills it in, and ImportStopText then leaves the
    // field part out.
    const int64_t record = rt::ExFailedRecord(field, sizeof field);
    return {file, record, field};
}

std::string ImportStopText(const ImportStop& stop) {
    std::string text = InLanguage(kStopped) + stop.file + InLanguage(kRecord) + std::to_string(stop.record);
    if (!stop.field.empty()) text += InLanguage(kField) + stop.field;
    return text + ".";
}

// The text goes in as an argument of "%s", so a percent sign in a file name is not taken as a
// format.
void ShowImportStop(const std::string& text) { rt::XMessBoxStr(InLanguage(kTitle), "%s", 0, 0, text.c_str()); }

void ShowUnopenedFile(const char* path) {
    static constexpr Bilingual kUnopened = {"Не удалось открыть файл %s", "Не вдалося відкрити файл %s"};
    rt::XMessBoxStr(InLanguage(kTitle), InLanguage(kUnopened), 0, 0, path);
}

}  // namespace velta::obligations
