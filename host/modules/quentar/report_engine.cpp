/*
 * Turns a report template into memory fields, publishes them as a linked dictionary while the
 * report is open, and records each printed band as one line of text. OpenReport builds a Template,
 * hands its chain to the dictionary registry and keeps it in open_; Detail and CheckDetail look up
 * bands there, and closing takes the dictionary back before the memory is freed. One report can be
 * open at a time. The static procedures reach the engine through the running host, so they need a
 * current Host.
 */
#include "report_engine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/host.h"
#include "core/linker.h"
#include "platform/platform.h"
#include "quentar/module_state.h"
#include "values/field_text.h"
#include "velta/abi/ascii_case.h"
#include "velta/abi/procs/quentar.h"
#include "velta/abi/utf8.h"

namespace velta::host {

namespace {

namespace quentar = decl::quentar;

constexpr const char* kOwner = "QUENTAR report";
constexpr const char* kReportFolder = "QZSRV:REP\\";

ReportEngine& Self() { return Host::Current()->moduleState().reportEngine(); }

// A memory field's type from its template word: "text:N", "date", "sum", "byte", "int16", "int32",
// "int64"; none for anything else.
std::optional<MeroFD> FieldOf(const std::string& word) {
    // The split is at the first colon, so "TOTAL:text:12" has the type "text:12"; a word without a
    // colon, or with nothing before it, is refused.
    const size_t colon = word.find(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    MeroFD field;
    std::string type = word.substr(colon + 1);
    if (type.starts_with("text:")) {
        // atoi answers 0 when no digits follow, so "text:" and "text:abc" are refused together
        // with zero and negative lengths. The upper limit also keeps the cast to uint16_t from
        // losing digits.
        const int length = std::atoi(type.c_str() + 5);
        if (length <= 0 || length > 4000) return std::nullopt;
        field.type = kTypeText;
        field.length = static_cast<uint16_t>(length);
        return field;
    }
    static const std::map<std::string, uint32_t> kTypes = {{"date", kTypeDate},       {"sum", kTypeSum},
                                                           {"byte", kTypeByteNumber}, {"int16", kTypeInt16},
                                                           {"int32", kTypeInt32},     {"int64", kTypeInt64}};
    const auto known = kTypes.find(type);
    if (known == kTypes.end()) return std::nullopt;
    field.type = known->second;
    return field;
}

}  // namespace

ReportEngine::ReportEngine(Host& host) : host_(host) {
    ProcedureTable& table = host.linker().HostModule("QUENTAR");
    table.Add<quentar::s_OpenReport_, &ReportEngine::OpenReport>();
    table.Add<quentar::s_Detail_, &ReportEngine::Detail>();
    table.Add<quentar::s_Report_CheckDetail_, &ReportEngine::CheckDetail>();
    table.Add<quentar::s_CheckRepBreak_, &ReportEngine::CheckRepBreak>();
    table.Add<quentar::s_CloseReport_, &ReportEngine::CloseReport>();
}

// A report a job left open leaves the environment with its memory fields.
ReportEngine::~ReportEngine() { Close(); }

// A negative ask counts as 0, which turns the stop off. Resetting asks_ makes the count start at
// this call, whatever was asked before.
void ReportEngine::BreakFrom(int ask) {
    breakFrom_ = std::max(ask, 0);
    asks_ = 0;
}

// The name may fill its fixed width without a terminator, hence strnlen. "QZSRV:REP\SALES" loses
// its prefix and becomes reports/SALES.rep under the resource folder. A separator or colon still
// left after that, or a dot name, is refused, so the path cannot leave the reports folder.
std::optional<std::string> ReportEngine::TemplatePath(const char* name) const {
    std::string file(name, strnlen(name, quentar::kReportNameBytes));
    if (ascii::StartsWithName(file, kReportFolder)) file.erase(0, std::strlen(kReportFolder));
    if (file.empty() || file == "." || file == ".." || file.find_first_of("/\\:") != std::string::npos)
        return std::nullopt;
    const std::filesystem::path path = host_.config().resourceDir / "reports" / (file + ".rep");
    if (!std::filesystem::is_regular_file(path)) return std::nullopt;
    return path.string();
}

// Lines "band CODE FIELD:TYPE ..."; "#" starts a comment line. A field named in two bands is one
// memory field, of the type it was first given.
bool ReportEngine::Load(const std::string& path, Template& report) const {
    // On false the template may be half filled, so the caller has to drop it, as OpenReport does.
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword;
        int band = 0;
        // Blank lines have no keyword and are skipped like comments. A line with another keyword,
        // or a band without a number, refuses the whole template.
        if (!(words >> keyword) || keyword.starts_with("#")) continue;
        if (keyword != "band" || !(words >> band)) return false;
        // The lookup creates the band even when no fields follow, so "band 3" alone makes a band
        // that can be printed. A second line for the same band adds to its fields.
        std::vector<MeroFD*>& fields = report.bands[band];
        for (std::string word; words >> word;) {
            std::optional<MeroFD> field = FieldOf(word);
            if (!field) return false;
            const std::string fieldName = word.substr(0, word.find(':'));
            auto known = std::find_if(report.fields.begin(), report.fields.end(),
                                      [&](const MeroFD& f) { return fieldName == f.name; });
            if (known == report.fields.end()) {
                report.names.push_back(fieldName);
                // At least eight bytes are kept, so an int64 fits whatever the field's length
                // says, and the value starts as zero bytes.
                report.storage.emplace_back(std::max<size_t>(TextBytes(field->length), sizeof(int64_t)), '\0');
                // The name is taken from the deque's string, not from the local one, because the
                // field outlives this loop. A short string may hold its characters within itself,
                // so the string object must stay in place too.
                field->name = report.names.back().c_str();
                field->storage = report.storage.back().data();
                report.fields.push_back(*field);
                known = std::prev(report.fields.end());
            }
            fields.push_back(&*known);
        }
    }
    // Only a read that got to the end of the file counts; a file that could not be opened has no
    // eof set and gives false. An empty file is a template without bands.
    return in.eof();
}

int ReportEngine::OpenReport(const char* name) {
    ReportEngine& self = Self();
    // A second open is refused and leaves the report already open untouched.
    if (name == nullptr || self.open_ != nullptr) return 0;
    const std::optional<std::string> path = self.TemplatePath(name);
    auto report = std::make_unique<Template>();
    report->name = std::string(name, strnlen(name, quentar::kReportNameBytes));
    // Names point into the deques, which never move their elements.
    if (!path || !self.Load(*path, *report)) {
        self.host_.transcript().Note("report " + report->name + ": no template");
        return 0;
    }
    report->header.name = "_REPMEM";
    report->header.kind = kFdDictionary;
    // The chain has a null at both ends: with two fields it is null, header, field, field, null.
    // It must be complete before Register gets its address, since a growing vector can move its
    // elements.
    report->chain.push_back(nullptr);
    report->chain.push_back(&report->header);
    for (MeroFD& field : report->fields) report->chain.push_back(&field);
    report->chain.push_back(nullptr);
    DictionaryRegistry& dictionaries = self.host_.platform().dictionaries();
    dictionaries.Register(kOwner, report->chain.data());
    dictionaries.Link(report->header.flags, true);
    // Moving the pointer leaves the Template where it is, so the addresses given to the registry
    // still hold. The band log is emptied only here, so a failed open keeps the lines of the
    // previous report.
    self.open_ = std::move(report);
    self.bandLog_.clear();
    self.host_.transcript().Note("report " + self.open_->name + " opened");
    return 1;
}

// The values are read from the fields' storage at this moment, so a module has to fill them before
// it prints the band. With no open report or an unknown band nothing enters the log and the answer
// is 0.
int ReportEngine::Detail(int band) {
    ReportEngine& self = Self();
    if (self.open_ == nullptr) return 0;
    const auto found = self.open_->bands.find(band);
    if (found == self.open_->bands.end()) {
        self.host_.transcript().Note("report " + self.open_->name + ": no band " + std::to_string(band));
        return 0;
    }
    std::string line = "report " + self.open_->name + " band " + std::to_string(band) + ":";
    for (const MeroFD* field : found->second) line += " " + values::FieldText(field);
    self.bandLog_.push_back(line);
    self.host_.transcript().Note(line);
    return 1;
}

// Asks without printing or noting, so a module can test for an optional band before it calls
// Detail.
int ReportEngine::CheckDetail(int band) {
    ReportEngine& self = Self();
    return self.open_ != nullptr && self.open_->bands.contains(band) ? 1 : 0;
}

// After BreakFrom(3) the first two asks answer 0, and the third and all later ones answer 1 until
// BreakFrom is called again.
int ReportEngine::CheckRepBreak() {
    ReportEngine& self = Self();
    ++self.asks_;
    return self.breakFrom_ != 0 && self.asks_ >= self.breakFrom_ ? 1 : 0;
}

int ReportEngine::CloseReport(int) {
    ReportEngine& self = Self();
    if (self.open_ == nullptr) return 0;
    self.host_.transcript().Note("report " + self.open_->name + " closed");
    self.Close();
    return 1;
}

// The registry was given the address of the chain inside the Template, so it must forget the chain
// before the Template goes. Calling this with nothing open does nothing, and the band log stays
// readable.
void ReportEngine::Close() {
    if (open_ == nullptr) return;
    host_.platform().dictionaries().Forget(kOwner);
    open_.reset();
}

}  // namespace velta::host
