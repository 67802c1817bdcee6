// Where an import run stopped: a record of its file that could not be read, or a value the record's
// field cannot hold, ends the run with a box and a protocol line naming the file, the record and the
// field; the records before it stay as the run's transaction keeps them.
#pragma once

#include <cstdint>
#include <string>

#include "velta/abi/amounts.h"

namespace velta::obligations {

struct ImportStop {
    std::string file;
    int64_t record = 0;  // from 1; 0: the run did not stop
    std::string field;   // the file's field; "" for the record as a whole
};

// The record of the published exchange file (named `file`) that its last read could not take;
// record 0 when the read reached the end of the file.
ImportStop UnreadRecord(const std::string& file);

// "Импорт остановлен. Файл: F, запись: N, поле: X." in the interface language.
std::string ImportStopText(const ImportStop& stop);
// The text under "Ошибка".
void ShowImportStop(const std::string& text);
// "Не удалось открыть файл F" under "Ошибка": the file the user chose is not passed over in silence.
void ShowUnopenedFile(const char* path);

// Amounts of the exchange files have 2 decimals, the tables' 6.
constexpr int64_t kCentsToStored = 10000;
// True when an amount of that many cents is stored exactly.
constexpr bool StoredExactly(int64_t cents) {
    return cents <= kMaxExactScaled / kCentsToStored && cents >= -(kMaxExactScaled / kCentsToStored);
}

}  // namespace velta::obligations
