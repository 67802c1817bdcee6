/*
 * Checks the code typed for an executor and writes the record buffer to the database. Accepting
 * the code must come first, since it puts the number into the shared buffer that the save then
 * takes its values from.
 */
#include "executor_editor.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "named_query.h"
#include "network_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/boxes.h"
#include "velta/text.h"

namespace velta::network {

namespace {

using obligations::NamedQuery;

bool Refuse(const char* text) {
    rt::XMessBoxStr("Внимание!", "%s", 0, 0, text);
    return false;
}

// The typed code as a record number; -1 when it is not all digits or does not fit.
int64_t DecimalCode(const char* typed) {
    // Trimming changes its argument, so it works on a copy and the typed text stays as it was.
    std::string text = typed != nullptr ? typed : "";
    const std::string code = rt::XStrTrim(text.data());
    // An empty field also ends here, so it gets the message about digits and not the one about a
    // missing code.
    if (code.empty() || code.find_first_not_of("0123456789") != std::string::npos) return -1;
    errno = 0;
    const long long value = std::strtoll(code.c_str(), nullptr, 10);
    // "2147483647" still fits, "2147483648" gives -1.
    return errno == ERANGE || value > INT32_MAX ? -1 : value;
}

bool ExecutorExists(int32_t code) {
    int32_t count = 0;
    MeroFD param = DataField("KshKVV_Rcd", &code, kTypeInt32);
    MeroFD result = DataField("fCount", &count, kTypeInt32);
    NamedQuery query(sql::kExecutorExists, {&param}, {&result});
    return query.Run() && query.Next() && count > 0;
}

}  // namespace

bool AcceptExecutorCode(const char* typed, bool isNew, int32_t codeInForce) {
    const int64_t code = DecimalCode(typed);
    if (code < 0) return Refuse("Поле должно содержать только цифры");
    if (code == 0) return Refuse("Укажите Код исполнителя");
    // Typing "012" for executor 12 gives 12 again, so the search is skipped; it would find the
    // executor's own row and refuse the code.
    const bool changed = isNew || code != codeInForce;
    if (changed && ExecutorExists(static_cast<int32_t>(code)))
        return Refuse("Исполнитель с таким кодом уже существует");
    // Written after the last check, so a refused code leaves the buffer untouched.
    g_kshKvv.rcd = static_cast<int32_t>(code);
    return true;
}

int SaveExecutor(bool isNew) {
    KvvRecord& executor = g_kshKvv;
    MeroFD rcd = DataField("KshKVV_Rcd", &executor.rcd, kTypeInt32);
    MeroFD num = DataField("KshKVV_Num", executor.num, kTypeText, 10);
    MeroFD name = DataField("KshKVV_Name", executor.name, kTypeText, 255);
    MeroFD del = DataField("KshKVV_Del", &executor.del, obligations::kInt8);
    NamedQuery query(isNew ? sql::kInsertExecutor : sql::kUpdateExecutor, {&rcd, &num, &name, &del}, {});
    return query.Run() ? 1 : 0;
}

}  // namespace velta::network
