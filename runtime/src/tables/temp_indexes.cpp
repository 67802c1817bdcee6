// Temporary index switches (run-time unit SYSIND): a module-wide list, newest first.
#include <cstring>
#include <list>
#include <string>

#include "velta/error.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/tables.h"
#include "velta/temp_indexes.h"
#include "velta/text.h"

namespace velta::rt {

namespace {

// Switches a table to another index for a while and back again. Each switch puts the index that
// was current at the front of one list shared by all tables, and the way back takes the newest
// entry of the same table. Switches of different tables may therefore interleave, while those of
// one table are undone in reverse order. The exit check counts and reports the entries left but
// does not remove them.
struct TmpIndexEntry {
    TableDescr* table;
    uint32_t index;
    std::string tableName;
    std::string sourceFile;
    unsigned line;
};

std::list<TmpIndexEntry>& Entries() {
    static std::list<TmpIndexEntry> entries;
    return entries;
}

// The part after the last backslash, or "<NULL>".
std::string AfterBackslash(const char* text) {
    if (text == nullptr) return "<NULL>";
    const char* slash = std::strrchr(text, '\\');
    // Only a backslash separates here: a text without one is taken whole, forward slashes
    // included.
    return slash ? slash + 1 : text;
}

// The format must take the module code, the author, the source file and the line, in this order.
void ReportMisuse(const char* procedure, const char* format, const char* sourceFile, unsigned line) {
    VELTA_REPORT(procedure, kReportAlways)
    ("Error", format, g_moduleRecord.code, g_moduleRecord.author, sourceFile, line);
}

constexpr size_t kLineWidth = 512;

// Writes the lines into the shared text buffer (a 16-bit length first), leaving out those that
// would not fit, and answers the text.
const char* ListInSharedText() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    if (info == nullptr || info->sharedText == nullptr) return "";
    char* text = info->sharedText + sizeof(uint16_t);
    // Sets aside the length word in front and one byte for the terminator.
    const size_t capacity = kSharedTextSize - sizeof(uint16_t) - 1;
    size_t used = 0;
    text[0] = '\0';
    for (const TmpIndexEntry& entry : Entries()) {
        char line[kLineWidth];
        const int written = XSPrintf(line, sizeof line, "Таблица: %32s, Файл: %16s, Строка %u\n",
                                     entry.tableName.c_str(), entry.sourceFile.c_str(), entry.line);
        const size_t length = written > 0 ? std::strlen(line) : 0;
        // A line that does not fit is passed over and does not end the loop, as a shorter one may
        // still fit after it.
        if (used + length > capacity) continue;
        // The extra byte is the terminator, which the next line then overwrites.
        std::memcpy(text + used, line, length + 1);
        used += length;
    }
    const auto length = static_cast<uint16_t>(used);
    std::memcpy(info->sharedText, &length, sizeof length);
    return text;
}

}  // namespace

int s_TmpSetIndexPrm(TableDescr* table, uint32_t index, const char* sourceFile, unsigned line) {
    if (table == nullptr) {
        ReportMisuse("s_TmpSetIndexPrm", "s_TmpSetIndex\npPtrDS == NULL\nВызвана в модуле %s (%s), %s %u", sourceFile,
                     line);
        return 0;
    }
    // The current index is read before SetIndex replaces it. The entry is added whatever SetIndex
    // then answers, so a failed switch needs its s_PrevSetIndex too.
    Entries().push_front(
        TmpIndexEntry{table, XCurIndex(table), AfterBackslash(table->name), AfterBackslash(sourceFile), line});
    return g_meroBaseService ? g_meroBaseService->SetIndex(table, index) : 0;
}

int s_PrevSetIndexPrm(TableDescr* table, const char* sourceFile, unsigned line) {
    if (table == nullptr) {
        ReportMisuse("s_PrevSetIndexPrm", "s_PrevSetIndex\npPtrDS == NULL\nВызвана в модуле %s (%s), %s %u", sourceFile,
                     line);
        return 0;
    }
    auto& entries = Entries();
    // The search starts at the newest entry and compares table pointers, not names. After switches
    // from index 1 to 2 and on to 3, the first return sets 2 and the second sets 1.
    auto it = entries.begin();
    while (it != entries.end() && it->table != table) ++it;
    if (it == entries.end()) {
        ReportMisuse("s_PrevSetIndexPrm",
                     "s_PrevSetIndex\nНе найден сохраненный индекс\nВызвана в модуле %s (%s), %s %u", sourceFile, line);
        return 0;
    }
    // Copied out first, because erase destroys the entry.
    const uint32_t index = it->index;
    entries.erase(it);
    return g_meroBaseService ? g_meroBaseService->SetIndex(table, index) : 0;
}

size_t s_TmpIndexChkAll() {
    const size_t left = Entries().size();
    if (left == 0) return 0;
    // The list is built in the shared text buffer, so whatever that held is overwritten.
    VELTA_REPORT("s_TmpIndexChkAll", kReportAlways)
    ("Выход из модуля", "%s\nНарушен баланс s_TmpSetIndex/s_PrevSetIndex:\n%s", g_moduleRecord.code,
     ListInSharedText());
    return left;
}

}  // namespace velta::rt
