/*
 * Converts values between SQLite and CallValue both ways, choosing by SQLite's storage type on the
 * way in and by the alternative held on the way out.
 */
#include "sql/sqlite_value.h"

#include <type_traits>

namespace velta::sql {

CallValue ReadValue(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            return nullptr;
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_value_int64(value));
        case SQLITE_FLOAT:
            return sqlite3_value_double(value);
        default: {
            // The text is asked for before the byte count: sqlite3_value_text may convert the
            // value, and sqlite3_value_bytes then counts the converted form. The count also keeps
            // zero bytes inside the text.
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(value)));
        }
    }
}

void SetResult(sqlite3_context* context, const CallValue& value) {
    std::visit(
        [context](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                sqlite3_result_null(context);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                sqlite3_result_int64(context, v);
            } else if constexpr (std::is_same_v<T, double>) {
                sqlite3_result_double(context, v);
            } else {
                // SQLITE_TRANSIENT makes SQLite copy the bytes, as the string belongs to the
                // caller.
                sqlite3_result_text64(context, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            }
        },
        value);
}

}  // namespace velta::sql
