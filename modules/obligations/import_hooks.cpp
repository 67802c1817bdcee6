/*
 * Imports the published exchange file record by record and runs statements whose markers are bound
 * to fields by name. RunImportHook opens one transaction, lets NextImportRecord fetch and prepare
 * a record, and hands it to the caller's callback inside a nested transaction. A stop is described
 * by an ImportStop and told through the protocol and a box. RunOnRecord turns a statement's
 * markers into a parameter list and passes it to RunKept, which executes the prepared query.
 */
#include "import_hooks.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "obligation_tables.h"
#include "stop_question.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/tembarok.h"
#include "velta/boxes.h"
#include "velta/exchange.h"
#include "velta/kept_query.h"
#include "velta/proc.h"
#include "velta/query.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "write_failure.h"

namespace velta::obligations {

namespace {

rt::Proxy<decl::kavune::s_CheckUserBreak_> s_CheckUserBreak_;
rt::Proxy<decl::kavune::s_RedrawIndic_> s_RedrawIndic_;
rt::Proxy<decl::brisel::YScriptCalculate_> YScriptCalculate_;
rt::Proxy<decl::tembarok::s_SysImp_IsRecSkiped_> s_SysImp_IsRecSkiped_;
rt::Proxy<decl::tembarok::s_SysImp_WriteRecProtocol_> s_SysImp_WriteRecProtocol_;

constexpr uint32_t kBreakCode = 0x20801;
constexpr int kBreakAsk = 200;
using decl::maltorn::kAnswerYes;
constexpr size_t kProtocolBytes = 256;
constexpr size_t kPathBytes = 1024;

constexpr Bilingual kAttention = {"Внимание!", "Увага!"};

void WriteProtocolLine(const std::string& line) {
    char buffer[kProtocolBytes];
    rt::XStrCopy(buffer, line.c_str(), sizeof buffer);
    s_SysImp_WriteRecProtocol_(buffer);
}

// A statement's markers with the layout's or the table's field of each name, found once per text:
// the record's extra fields, which take precedence, live only for one call.
struct Marker {
    std::string name;
    MeroFD* field;
};
struct MarkedText {
    std::string text;
    const TableDescr* table = nullptr;
    const MeroFD* layout = nullptr;
    size_t layoutSize = 0;
    std::vector<Marker> markers;
};

// The cache is keyed by the address of the text, so the table, the layout and the text itself are
// compared too: the same address may come back with other contents. A mismatch rebuilds the entry,
// which invalidates the markers returned for it earlier.
const std::vector<Marker>& MarkersOf(const char* text, TableDescr& table, std::span<MeroFD> layout) {
    static std::unordered_map<const char*, MarkedText> known;
    MarkedText& marked = known[text];
    if (marked.table == &table && marked.layout == layout.data() && marked.layoutSize == layout.size() &&
        marked.text == text)
        return marked.markers;
    marked = {text, &table, layout.data(), layout.size(), {}};
    const std::string_view all = marked.text;
    // Markers are kept in order of appearance, repeats included, because parameters are passed by
    // position: "a = :Cd and b = :Sm" gives Cd, then Sm.
    for (size_t at = all.find(':'); at != std::string_view::npos; at = all.find(':', at + 1)) {
        // The cast matters for non-ASCII text: isalnum is undefined for negative char values.
        size_t end = at + 1;
        while (end < all.size() && (std::isalnum(static_cast<unsigned char>(all[end])) != 0 || all[end] == '_')) ++end;
        std::string name(all.substr(at + 1, end - at - 1));
        const auto inLayout = std::find_if(layout.begin(), layout.end(), [&](MeroFD& f) { return name == f.name; });
        MeroFD* field = inLayout != layout.end() ? &*inLayout : FieldOf(table, name.c_str());
        marked.markers.push_back({std::move(name), field});
    }
    return marked.markers;
}

}  // namespace

std::string PublishedFile() {
    char path[kPathBytes] = "";
    rt::ExGetFile(path, sizeof path);
    return path;
}

void TellImportStop(const ImportStop& stop) {
    const std::string text = ImportStopText(stop);
    WriteProtocolLine(text);
    ShowImportStop(text);
}

RecordRead NextImportRecord(void* script, int32_t count, int64_t& read, const RecordReading& reading) {
    using Break = RecordReading::Break;
    const auto broken = [&] {
        switch (reading.breakBy) {
            case Break::kCheckWithIndicator:
                if (s_CheckUserBreak_(kBreakCode, kBreakAsk) != 0) return true;
                s_RedrawIndic_(count, nullptr);
                return s_CheckUserBreak_(kBreakCode, kBreakAsk) != 0;
            case Break::kCheck:
                return s_CheckUserBreak_(kBreakCode, kBreakAsk) != 0;
            case Break::kEscQuestion:
                return StopRequested();
        }
        return false;
    };
    while (rt::ExReadNext() != 0) {
        // Counted before the break and skip tests, so the number is the record's position in the
        // file: if the second record is skipped, the next one is still 3.
        ++read;
        if (broken()) return RecordRead::kBreak;
        if (reading.beforeScript != nullptr) reading.beforeScript();
        if (script != nullptr) YScriptCalculate_(script, __FILE_NAME__, __LINE__);
        if (!reading.skips || s_SysImp_IsRecSkiped_() == 0) return RecordRead::kRecord;
    }
    // A fetch that failed on an unreadable record ends here as well; RunImportHook tells the two
    // apart with UnreadRecord.
    return RecordRead::kEnd;
}

int32_t RunImportHook(TableDescr& table, void* script, int32_t* count, uint8_t mode,
                      const std::function<bool()>& replace, const std::function<RecordResult(std::string&)>& record) {
    rt::TableTransaction run(&table);
    if (!run.IsOpen()) {
        TellNotSaved();
        return 0;
    }
    // The replace runs inside the open transaction, so leaving here commits nothing it did.
    if (mode != 0 && !replace()) return 0;
    ImportStop stop;
    int64_t read = 0;
    RecordRead next = RecordRead::kRecord;
    while ((next = NextImportRecord(script, *count, read)) == RecordRead::kRecord) {
        rt::TableTransaction saved(&table);
        std::string field;
        // A nested transaction that does not open is treated as a stop, and the callback is not
        // run.
        const RecordResult result = saved.IsOpen() ? record(field) : RecordResult::kStop;
        // Commit is reached for imported records alone; a record that came to nothing leaves its
        // nested transaction uncommitted.
        if (result == RecordResult::kStop || (result == RecordResult::kImported && saved.Commit() != 1)) {
            stop = {PublishedFile(), read, field};
            break;
        }
        if (result == RecordResult::kImported) ++*count;
    }
    // After a stop `next` is still kRecord, so the stop set in the loop is not overwritten. At the
    // end of the file UnreadRecord gives record 0 unless the last read failed.
    if (next == RecordRead::kEnd) stop = UnreadRecord(PublishedFile());
    if (stop.record != 0) TellImportStop(stop);
    const int32_t answer = stop.record == 0 ? 1 : 0;
    // What a replace deleted stays unless the file was imported to its end.
    if (mode != 0 && (next != RecordRead::kEnd || stop.record != 0)) {
        *count = 0;
        return answer;
    }
    // Without replace, a stop still commits the earlier records: a stop at record 5 after four
    // imports keeps those four and a count of 4, yet answers 0.
    if (run.Commit() != 1) {
        *count = 0;
        TellNotSaved();
        return 0;
    }
    return answer;
}

void WriteImportProtocol(const Bilingual& text, uint32_t code) {
    std::string line = InLanguage(text);
    // Just the first "%lu" is replaced, as plain text; a line without one is written without the
    // code.
    if (const size_t at = line.find("%lu"); at != std::string::npos) line.replace(at, 3, std::to_string(code));
    WriteProtocolLine(line);
}

bool AskImportReplace(const Bilingual& question) {
    return rt::XQueryBoxStr(InLanguage(kAttention), InLanguage(question), 0, 0) == kAnswerYes;
}

bool RunOnRecord(const Statement& statement, TableDescr& table, std::initializer_list<MeroFD*> extra,
                 std::initializer_list<MeroFD*> results, std::span<MeroFD> layout) {
    std::vector<MeroFD*> params;
    for (const Marker& marker : MarkersOf(statement.text, table, layout)) {
        // An extra field overrides the remembered one for this call and is not stored in the
        // cache, since its pointer may not outlive the call.
        const auto given = std::find_if(extra.begin(), extra.end(), [&](MeroFD* f) { return marker.name == f->name; });
        MeroFD* field = given != extra.end() ? *given : marker.field;
        if (field == nullptr) break;  // the parameters end at a marker without a field, as a list would
        params.push_back(field);
    }
    return RunKept(statement, params, results);
}

bool RunKept(const Statement& statement, std::span<MeroFD* const> params, std::span<MeroFD* const> results) {
    rt::KeptQuery kept(statement.name, statement.text, params, results);
    if (!kept.Prepared()) return false;
    rt::TElementaryQuery& query = kept.Query();
    // A statement without results is judged by Execute alone. With results, the first row must
    // also be fetched, which happens only after Execute succeeded.
    return query.Execute(results.empty() ? rt::StatementUse::kChangesRows : rt::StatementUse::kReadsRows) != 0 &&
           (results.empty() || (rt::XTop(query.DataSet()), rt::XNext(query.DataSet()) != 0));
}

}  // namespace velta::obligations
