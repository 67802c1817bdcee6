#include "import_hooks.h"

#include <cctype>
#include <string>
#include <string_view>

#include "import_stop.h"
#include "obligation_tables.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/tembarok.h"
#include "velta/boxes.h"
#include "velta/exchange.h"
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
constexpr int kYes = 60417;
constexpr size_t kProtocolBytes = 256;
constexpr size_t kPathBytes = 1024;

constexpr Bilingual kAttention = {"Внимание!", "Увага!"};

void WriteProtocolLine(const std::string& line) {
    char buffer[kProtocolBytes];
    rt::XStrCopy(buffer, line.c_str(), sizeof buffer);
    s_SysImp_WriteRecProtocol_(buffer);
}

MeroFD* MarkerField(const std::string& name, TableDescr& table, std::initializer_list<MeroFD*> extra,
                    std::span<MeroFD> layout) {
    for (MeroFD* candidate : extra)
        if (name == candidate->name) return candidate;
    for (MeroFD& field : layout)
        if (name == field.name) return &field;
    return FieldOf(table, name.c_str());
}

// How the read of the next record ended.
enum class Read : uint8_t { kRecord, kEnd, kBreak };

// The next record to import; `read` counts the records of the file read so far.
Read NextRecord(void* script, int32_t count, int64_t& read) {
    while (rt::ExReadNext() != 0) {
        ++read;
        if (s_CheckUserBreak_(kBreakCode, kBreakAsk) != 0) return Read::kBreak;
        s_RedrawIndic_(count, nullptr);
        if (s_CheckUserBreak_(kBreakCode, kBreakAsk) != 0) return Read::kBreak;
        if (script != nullptr) YScriptCalculate_(script, __FILE_NAME__, __LINE__);
        if (s_SysImp_IsRecSkiped_() == 0) return Read::kRecord;
    }
    return Read::kEnd;
}

std::string PublishedFile() {
    char path[kPathBytes] = "";
    rt::ExGetFile(path, sizeof path);
    return path;
}

void Stop(const ImportStop& stop) {
    const std::string text = ImportStopText(stop);
    WriteProtocolLine(text);
    ShowImportStop(text);
}

}  // namespace

int32_t RunImportHook(TableDescr& table, void* script, int32_t* count, uint8_t mode,
                      const std::function<bool()>& replace, const std::function<RecordResult(std::string&)>& record) {
    rt::TableTransaction run(&table);
    if (!run.IsOpen()) {
        TellNotSaved();
        return 0;
    }
    if (mode != 0 && !replace()) return 0;
    ImportStop stop;
    int64_t read = 0;
    Read next = Read::kRecord;
    while ((next = NextRecord(script, *count, read)) == Read::kRecord) {
        rt::TableTransaction saved(&table);
        std::string field;
        const RecordResult result = saved.IsOpen() ? record(field) : RecordResult::kStop;
        if (result == RecordResult::kStop || (result == RecordResult::kImported && saved.Commit() != 1)) {
            stop = {PublishedFile(), read, field};
            break;
        }
        if (result == RecordResult::kImported) ++*count;
    }
    if (next == Read::kEnd) stop = UnreadRecord(PublishedFile());
    if (stop.record != 0) Stop(stop);
    const int32_t answer = stop.record == 0 ? 1 : 0;
    // What a replace deleted stays unless the file was imported to its end.
    if (mode != 0 && (next != Read::kEnd || stop.record != 0)) {
        *count = 0;
        return answer;
    }
    if (run.Commit() != 1) {
        *count = 0;
        TellNotSaved();
        return 0;
    }
    return answer;
}

void WriteImportProtocol(const Bilingual& text, uint32_t code) {
    std::string line = InLanguage(text);
    if (const size_t at = line.find("%lu"); at != std::string::npos) line.replace(at, 3, std::to_string(code));
    WriteProtocolLine(line);
}

bool AskImportReplace(const Bilingual& question) {
    return rt::XQueryBoxStr(InLanguage(kAttention), InLanguage(question), 0, 0) == kYes;
}

bool RunOnRecord(const Statement& statement, TableDescr& table, std::initializer_list<MeroFD*> extra,
                 std::initializer_list<MeroFD*> results, std::span<MeroFD> layout) {
    rt::TSimpleQuery query;
    const std::string_view text = statement.text;
    for (size_t at = text.find(':'); at != std::string_view::npos; at = text.find(':', at + 1)) {
        size_t end = at + 1;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) != 0 || text[end] == '_'))
            ++end;
        query.Params().Add(MarkerField(std::string(text.substr(at + 1, end - at - 1)), table, extra, layout));
    }
    for (MeroFD* result : results) query.Fields().Add(result);
    const bool ran = query.Prepare(statement.name, statement.text, 1) != 0 &&
                     query.Execute(results.size() != 0 ? 1 : 0, results.size() != 0 ? 1 : 0) != 0;
    const bool found = ran && (results.size() == 0 || (rt::XTop(query.DataSet()), rt::XNext(query.DataSet()) != 0));
    query.Close();
    return found;
}

}  // namespace velta::obligations
