#include "obligation_lines_text.h"

#include <string>

#include "named_query.h"
#include "table_definition.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::obligations {
namespace {

struct KekvLine {
    int16_t number;
    char code[TextBytes(50)];
    int64_t sum;
};
KekvLine g_line;
MeroFD g_lineFields[] = {
    StoredField("KEKV_KEKVNpp", nullptr, &g_line.number, kInt16),
    TextField("KEKV_Cd", nullptr, g_line.code),
    StoredField("KEKV_Sm", nullptr, &g_line.sum, kSum),
};

}  // namespace

int ReadObligationLines(const Statement& lines, TableDescr* row) {
    MeroFD* breakdown = nullptr;
    MeroFD* obligation = nullptr;
    if (rt::DsrxRowGetField(row, "sFinRstShRz", &breakdown) == 0 ||
        rt::DsrxRowGetField(row, "RubFin_Rcd", &obligation) == 0)
        return 0;
    NamedQuery query(lines, {obligation}, g_lineFields);
    if (!query.Run()) return 0;
    std::string text;
    while (query.Next()) {
        // Trimming is done on a copy, so the buffer bound to the query stays as read.
        char code[sizeof g_line.code];
        rt::XStrCopy(code, g_line.code, g_lineFields[1].length);
        text += rt::FormattedText("%d/%s=%.2D ", g_line.number, rt::XStrTrim(code), &g_lineFields[2]);
    }
    // Without lines the empty text clears the field, and the result is still 1.
    rt::XStrCopy(static_cast<char*>(breakdown->storage), text.c_str(), breakdown->length);
    return 1;
}

}  // namespace velta::obligations
