/*
 * Gives a SQLite connection the collation and the scalar functions that rewritten statements call.
 * RegisterSqlFunctions registers the entries of one table, and SQLite then calls back into them
 * while a query runs. The callbacks read their arguments as UTF-8 views and answer through the
 * context with a value, NULL or an error that fails the statement. One of them also depends on a
 * process-wide reader, which SetDocumentStateReader can change at any time.
 */
#include "sql/sqlite_functions.h"

#include <sqlite3.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>

#include "sql/date_text.h"
#include "sql/like_pattern.h"
#include "sql/sqlite_value.h"
#include "sql/text_case.h"
#include "sql/value_conversion.h"

namespace velta::sql {
namespace {

// The text must be fetched before the size, because fetching it may convert the value and the size
// is that of the converted text. The view points into SQLite's memory, so it must not be kept
// after the callback. NULL gives an empty view, so callers that treat NULL differently test for it
// first.
std::string_view TextArgument(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return {text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

bool AnyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    }
    return false;
}

void ResultError(sqlite3_context* context, const std::string& message) {
    sqlite3_result_error(context, message.c_str(), static_cast<int>(message.size()));
}

// The sizes are in bytes, and the texts need not end in a zero byte.
int CompareCollated(void*, int sizeA, const void* a, int sizeB, const void* b) {
    return CompareNoCase({static_cast<const char*>(a), static_cast<std::size_t>(sizeA)},
                         {static_cast<const char*>(b), static_cast<std::size_t>(sizeB)});
}

// like(pattern, text [, escape]) is how SQLite calls `text LIKE pattern [ESCAPE escape]`.
void Like(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // As usual in SQL, a NULL operand makes the result NULL; this includes a NULL escape.
    if (AnyNull(argc, argv)) return sqlite3_result_null(context);
    std::optional<char32_t> escape;
    if (argc == 3) {
        const std::string_view text = TextArgument(argv[2]);
        std::size_t pos = 0;
        // NextCodePoint moves pos past one character. With 'ab' pos stops at 1 of 2, and with ''
        // escape stays unset; both are refused below.
        if (!text.empty()) escape = NextCodePoint(text, pos);
        if (!escape || pos != text.size()) {
            return ResultError(context, "ESCAPE expression must be a single character");
        }
    }
    sqlite3_result_int(context, LikeMatches(TextArgument(argv[0]), TextArgument(argv[1]), escape));
}

// The member pointer selects the field at compile time, so year, month and day share this body.
// NULL gives NULL, but text that is not a date is an error.
template <int DateTimeParts::*Part>
void DatePart(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    const std::string_view text = TextArgument(argv[0]);
    const std::optional<DateTimeParts> date = ParseIsoDateTime(text);
    if (!date) return ResultError(context, "'" + std::string(text) + "' is not a date");
    sqlite3_result_int(context, (*date).*Part);
}

void GetDate(sqlite3_context* context, int, sqlite3_value**) { SetResult(context, CurrentDateTimeText()); }

// Answers 0 for NULL and for blobs, so the result is never NULL.
void IsNumeric(sqlite3_context* context, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    const bool numeric =
        type == SQLITE_INTEGER || type == SQLITE_FLOAT || (type == SQLITE_TEXT && IsNumericText(TextArgument(argv[0])));
    sqlite3_result_int(context, numeric ? 1 : 0);
}

// NULL arguments are skipped, whereas || would make the whole result NULL: concat('a', NULL, 'b')
// is 'ab'. Without arguments the result is an empty text.
void Concat(sqlite3_context* context, int argc, sqlite3_value** argv) {
    std::string joined;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) != SQLITE_NULL) joined += TextArgument(argv[i]);
    }
    SetResult(context, joined);
}

// The first argument is the type's name and the second the value. A NULL style counts as no style,
// while a style given as text, such as '112', is refused.
void Convert(sqlite3_context* context, int argc, sqlite3_value** argv) {
    std::optional<int> style;
    if (argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
        if (sqlite3_value_type(argv[2]) != SQLITE_INTEGER) {
            return ResultError(context, "convert(): the style must be an integer");
        }
        style = sqlite3_value_int(argv[2]);
    }
    const ConvertOutcome outcome = ConvertValue(TextArgument(argv[0]), ReadValue(argv[1]), style);
    if (!outcome.error.empty()) return ResultError(context, outcome.error);
    SetResult(context, outcome.value);
}

// The mapping is fixed at compile time. NULL is tested first because TextArgument would turn it
// into an empty text.
template <std::string (*Map)(std::string_view)>
void MapCase(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    SetResult(context, Map(TextArgument(argv[0])));
}

std::atomic<DocumentStateReader> g_documentStateReader{nullptr};

void DocumentState(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(context);
    // Loaded once, so the null test and the call use the same pointer even if the reader is
    // changed in between. Without a reader the state is 0.
    const DocumentStateReader reader = g_documentStateReader.load();
    sqlite3_result_int(context,
                       reader != nullptr ? reader(sqlite3_value_int(argv[0]), sqlite3_value_int64(argv[1])) : 0);
}

// BIT_GET(value, n): bit n of the value, counted from 0.
void BitGet(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(context);
    const sqlite3_int64 bit = sqlite3_value_int64(argv[1]);
    // Keeps the shift within the 64-bit width and leaves out the sign bit; a number outside 0 to
    // 62 gives 0. In range, BIT_GET(5, 2) is 5 >> 2 = 1, so 1, and BIT_GET(5, 1) is 2 & 1 = 0.
    if (bit < 0 || bit > 62) return sqlite3_result_int(context, 0);
    sqlite3_result_int(context, static_cast<int>((sqlite3_value_int64(argv[0]) >> bit) & 1));
}

struct Function {
    const char* name;
    int arguments;  // -1: any number
    bool deterministic;
    void (*call)(sqlite3_context*, int, sqlite3_value**);
};

// SQLite tells functions apart by name and argument count, so like and convert need an entry for
// each count. The entries for like, upper and lower replace SQLite's built-in ones, and with like
// the LIKE operator changes too. getdate and fnSsuEntryGetDocStt are not deterministic, because
// their answer can change while the arguments stay the same.
constexpr Function kFunctions[] = {
    {"like", 2, true, Like},
    {"like", 3, true, Like},
    {"year", 1, true, DatePart<&DateTimeParts::year>},
    {"month", 1, true, DatePart<&DateTimeParts::month>},
    {"day", 1, true, DatePart<&DateTimeParts::day>},
    {"getdate", 0, false, GetDate},
    {"isnumeric", 1, true, IsNumeric},
    {"concat", -1, true, Concat},
    {"convert", 2, true, Convert},
    {"convert", 3, true, Convert},
    {"upper", 1, true, MapCase<UpperText>},
    {"lower", 1, true, MapCase<LowerText>},
    {"fnSsuEntryGetDocStt", 2, false, DocumentState},
    {"BIT_GET", 2, true, BitGet},
};

// The message belongs to the connection's latest call, so it has to be read before db is used
// again.
void Check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK) {
        throw std::runtime_error(std::string("cannot register ") + what + ": " + sqlite3_errmsg(db));
    }
}

}  // namespace

// Works before or after registration, since the reader is looked up on each call.
void SetDocumentStateReader(DocumentStateReader reader) { g_documentStateReader.store(reader); }

// Applies to this one connection, so each connection needs its own call. The first failure throws
// and leaves the earlier registrations in place.
void RegisterSqlFunctions(sqlite3* db) {
    Check(db, sqlite3_create_collation(db, kNoCaseCollation, SQLITE_UTF8, nullptr, CompareCollated), kNoCaseCollation);
    for (const Function& function : kFunctions) {
        // The deterministic flag lets SQLite reuse a result for equal arguments and accept the
        // function in places such as index expressions.
        const int flags = SQLITE_UTF8 | (function.deterministic ? SQLITE_DETERMINISTIC : 0);
        Check(db,
              sqlite3_create_function(db, function.name, function.arguments, flags, nullptr, function.call, nullptr,
                                      nullptr),
              function.name);
    }
}

}  // namespace velta::sql
