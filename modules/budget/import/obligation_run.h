// What the two obligation importers share: the run in one write transaction with a savepoint per
// record, the record's protocol line, the accounting object of an account text and the settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "bilingual.h"
#include "record_loop.h"
#include "statement.h"
#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"
#include "velta/text.h"

namespace velta::budget {

// The script's group calculation around the run. Modes 0 and 1 import, 1 after deleting what
// `deleteOld` deletes; other modes import nothing. The run is one write transaction with a savepoint
// per record: a record refused by a check keeps what it made, uncounted. What was imported is
// committed at the end of the file or at the user's break. A stop (a record the file cannot give, or
// one whose write failed) keeps nothing, old rows a replace would delete included, and empties the
// count; so does a transaction that cannot begin or commit, which tells "Изменения не сохранены.".
// 2 after the user broke off, 0 after a stop or a failed write, else 1.
uint16_t RunObligationImport(BudgetImport kind, void* data, int32_t* count, uint8_t mode,
                             const std::function<bool()>& deleteOld, const std::function<RecordOutcome()>& record);

// One protocol line of the current record in the interface language.
void WriteRecordProtocol(const obligations::Bilingual& text);

// A record's checks: every failed one writes its protocol line, so the protocol names each fault.
class RecordChecks {
public:
    void operator()(bool failed, const obligations::Bilingual& text) {
        if (!failed) return;
        WriteRecordProtocol(text);
        passed_ = false;
    }
    bool Passed() const { return passed_; }

private:
    bool passed_ = true;
};

// The file's text into the holder, cut to its characters.
template <size_t N>
void CopyText(char (&target)[N], const char* source) {
    rt::XStrCopy(target, source, (N - 1) / kBytesPerChar);
}
// A value the file gives replaces the one found; an empty text or 0 keeps it.
template <size_t N>
void CopyIfGiven(char (&target)[N], const char* source) {
    if (source[0] != '\0') CopyText(target, source);
}
template <class T, class S>
requires std::is_arithmetic_v<T>
void CopyIfGiven(T& target, S source) {
    if (source != 0) target = static_cast<T>(source);
}

// The record's accounting object: when none is given, the one (kind 6, types 1 to 3, of the
// workstation's site in multi-site mode) whose account parameter "X60_BSch" is the trimmed account
// text, 0 when none is. Without an account text the record is refused with "Не задан счёт".
bool ResolveAccountingObject(int32_t& object, char* account);

// What a replacing import deletes: the rows of `candidates` (one column, `idName`) that are not
// posted under `docCode`, each by `deleteLines` and then `deleteRow` with its id as `idName`.
struct UnreferencedRows {
    const obligations::Statement& candidates;
    const char* idName;
    int16_t docCode;
    const obligations::Statement& deleteLines;
    const obligations::Statement& deleteRow;
};
bool DeleteUnreferenced(const UnreferencedRows& rows);

// Runs a kept statement; false when it failed or, with results, found no row (the results then
// keep their values).
bool RunStatement(const obligations::Statement& statement, std::initializer_list<MeroFD*> params,
                  std::initializer_list<MeroFD*> results);

// Draws the record's number and inserts it; false when either failed.
bool InsertRow(TableDescr& table);

// Whether the user's obligation settings number contracts by their outer number (sRubNstRdNmr).
bool ContractsByOuterNumber();

// Trims the codes and empties those of zeros only.
void ClearZeroCodes(std::initializer_list<char*> codes);

}  // namespace velta::budget
