// What the universal-import hooks of the estimate and network modules share: the run over the
// import's published file in one transaction, a record's protocol line, the replace mode's question
// and statements whose markers name fields of a record buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#include "bilingual.h"
#include "import_stop.h"
#include "statement.h"
#include "velta/abi/fd.h"

namespace velta::obligations {

// What one record came to: imported; nothing kept (refused by a check, or nothing to write); or a
// stop of the run (a value its field cannot hold, a write that failed).
enum class RecordResult : uint8_t { kImported, kNothing, kStop };

// How a run reads each record after fetching it: how the user breaks off (KAVUNE's break check with
// the indicator between two checks, the break check alone, or Esc confirmed by the kernel's question
// 13314), what is done to the fetched record before the layout's script (a module that reads its own
// layout takes the record into it and sets its defaults), and whether TEMBAROK's skip test follows.
struct RecordReading {
    enum class Break : uint8_t { kCheckWithIndicator, kCheck, kEscQuestion };
    Break breakBy = Break::kCheckWithIndicator;
    std::function<void()> beforeScript;
    bool skips = true;
};

// How the read of the next record ended.
enum class RecordRead : uint8_t { kRecord, kEnd, kBreak };

// The next record to import from the file variable 19 holds at this call (TEMBAROK's record hook
// hears each fetch); `read` counts the records of the file read so far, `count` those imported.
RecordRead NextImportRecord(void* script, int32_t count, int64_t& read, const RecordReading& reading = {});

// A hook's run over the published file, record by record (the user's break, the indicator with the
// count so far, the layout's script and TEMBAROK's skips): one write transaction on the database of
// `table`, each record in a savepoint of it, which only an imported record keeps. With a non-zero
// mode `replace` runs first, in the same transaction; false when the user declined or it failed.
// `record` takes the record just read into the layout's fields; at a stop it names the file's field
// at fault, or leaves it empty. A record the file cannot give, or a stop, ends the run with a box
// and a protocol line naming the file, the record and the field. The run commits what it imported
// before its end, a break or a stop, but a replace only when the file was read to its end (else the
// old data stays); a failed commit is told and keeps nothing. The count is what was committed.
// 1 when the file was read to its end or the user broke off; else 0.
int32_t RunImportHook(TableDescr& table, void* script, int32_t* count, uint8_t mode,
                      const std::function<bool()>& replace, const std::function<RecordResult(std::string&)>& record);

// The file the universal import published (variable 19's), as the stop names it.
std::string PublishedFile();

// A stop told: its protocol line and its box.
void TellImportStop(const ImportStop& stop);

// One protocol line of the current record, cut to 256 bytes; "%lu" in the text stands for the code.
void WriteImportProtocol(const Bilingual& text, uint32_t code = 0);

// The replace mode's question under "Внимание!"; true when the user said yes.
bool AskImportReplace(const Bilingual& question);

// Runs a statement whose markers name fields of the table's record buffer, one of the extra fields
// or a field of the layout; false when it failed or, with results, found no row.
bool RunOnRecord(const Statement& statement, TableDescr& table, std::initializer_list<MeroFD*> extra = {},
                 std::initializer_list<MeroFD*> results = {}, std::span<MeroFD> layout = {});
// Runs a statement a run executes record by record, kept prepared for the module's life; false
// when it failed or, with results, found no row (read into the results).
bool RunKept(const Statement& statement, std::span<MeroFD* const> params, std::span<MeroFD* const> results);

}  // namespace velta::obligations
