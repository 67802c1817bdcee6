// SQL functions, LIKE and the text collation that statements written for the original
// servers need on SQLite. Register them on every connection before preparing statements.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace velta::sql {

// Name of the collation for text columns: declare them `COLLATE VNOCASE`.
inline constexpr const char* kNoCaseCollation = "VNOCASE";

// Registers on `db`:
// - the collation VNOCASE: compares FoldText() of both sides, Cyrillic letters in alphabet
//   order (ґ after г, ё and є after е, і and ї after и);
// - LIKE (2 and 3 arguments): case folded as VNOCASE, trailing blanks of the matched text
//   ignored, wildcards % _ [set] [^set] [a-z] and the ESCAPE character;
// - year(d), month(d), day(d) of ISO date text 'YYYY-MM-DD...'; NULL gives NULL, other text
//   is an error;
// - getdate(): CurrentDateTimeText(), the server's date and time as 'YYYY-MM-DD HH:MM:SS.mmm';
// - isnumeric(x): 1 when x is a number or text that converts to one, else 0;
// - concat(a, b, ...): the arguments as text joined, NULL taken as empty;
// - convert(type, value [, style]): the rewrite's form of CONVERT(type, value, style), the type
//   as text: char/varchar/nchar/nvarchar[(n)] (dates with styles 1-5, 101-105, 112, 120, 121),
//   int/bigint/smallint/tinyint, numeric/decimal[(p,s)], float/real (see ConvertValue);
// - upper(x), lower(x) for Latin and Cyrillic;
// - fnSsuEntryGetDocStt(document code, record): the document's posting state as the installed
//   reader answers it, 0 without one; NULL gives NULL.
// Throws std::runtime_error with SQLite's message when a registration fails.
void RegisterSqlFunctions(sqlite3* db);

// The posting state of a document that fnSsuEntryGetDocStt answers: the postings service keeps it,
// so it installs the reader (null uninstalls it).
using DocumentStateReader = int (*)(int documentCode, long long record);
void SetDocumentStateReader(DocumentStateReader reader);

// The text as VNOCASE compares it: Latin and Cyrillic letters (Ukrainian і ї є ґ included)
// folded to lower case and trailing blanks dropped. Bytes that are not valid UTF-8 are kept.
std::string FoldText(std::string_view text);

}  // namespace velta::sql
