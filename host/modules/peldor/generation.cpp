#include "generation.h"

#include <cmath>
#include <optional>

#include "core/host.h"
#include "core/linker.h"
#include "peldor/ledger_rows.h"
#include "peldor/ledger_write.h"
#include "peldor/postings.h"
#include "platform/platform.h"
#include "values/field_text.h"

namespace velta::host {

namespace {

namespace peldor = decl::peldor;

Generation& Current() { return Host::Current()->postings().generation(); }

// A template's sum field that holds a value makes one posting of it.
std::optional<double> PostedSum(const MeroFD& field) {
    if (field.type != kTypeSum || field.storage == nullptr) return std::nullopt;
    const int64_t scaled = *static_cast<const int64_t*>(field.storage);
    if (scaled == 0) return std::nullopt;
    return static_cast<double>(scaled) / std::pow(10.0, field.decimals);
}

// The document of a generation as the messages name it: its kind, and its row after a colon.
std::string DocumentText(int16_t docCode, int32_t row) {
    return "(" + std::to_string(docCode) + (row != 0 ? ":" + std::to_string(row) : std::string()) + ")";
}

}  // namespace

Generation::Generation(Host& host) : host_(host) {
    ProcedureTable& peldor = host.linker().HostModule("PELDOR");
    peldor.Add<peldor::f_Entry_Link_, &Generation::Link>();
    peldor.Add<peldor::f_Entry_Trans_, &Generation::Trans>();
    peldor.Add<peldor::f_Entry_GenPrw_, &Generation::GenPrw>();
    peldor.Add<peldor::f_Entry_EndUse_, &Generation::EndUse>();
    peldor.Add<peldor::f_Entry_Collapse_, &Generation::Collapse>();
    peldor.Add<peldor::f_Entry_ClearPrwFull_, &Generation::ClearPrwFull>();
}

const std::vector<Generation::Set>& Generation::Sets(uint16_t kind, int32_t row) const {
    static const std::vector<Set> none;
    auto it = sets_.find({kind, row});
    return it == sets_.end() ? none : it->second;
}

int Generation::Link(int) { return 1; }
int Generation::Trans(int32_t operation, int) { return Current().refused_.count(operation) != 0 ? 0 : 1; }

// The template reads the fields by name when the postings are generated, from the dictionary of the
// module's posted sum first: their values are kept as they are now, since the module fills them anew
// for the next document. The generation's postings are written whole or not at all.
int Generation::GenPrw(int32_t operation, MeroFD* sum, uint8_t currency, uint16_t date, MeroFD* rate, int quotationKind,
                       int16_t docCode, int mode, int32_t row, int, int) {
    Generation& self = Current();
    Set set{operation, values::FieldText(sum), currency, date, values::FieldText(rate), quotationKind, mode, {}};
    std::vector<std::pair<double, std::string>> postings;
    auto names = self.templates_.find(operation);
    if (names != self.templates_.end())
        for (const std::string& name : names->second) {
            FdHead* found = self.host_.platform().dictionaries().FindBeside(sum, name.c_str());
            if (found == nullptr || found->kind != kFdData) continue;
            const auto* field = static_cast<MeroFD*>(found);
            set.fields.push_back(values::FieldText(field));
            if (const std::optional<double> posted = PostedSum(*field); posted.has_value())
                postings.emplace_back(*posted, name);
        }
    const bool written = LedgerWrite(self.host_, "Проводки документа не сформированы", DocumentText(docCode, row),
                                     [&](storage::Connection& db) {
                                         for (const auto& [posted, name] : postings)
                                             ledger_rows::AddGenerated(db, posted, name);
                                     });
    if (!written) return 0;
    self.sets_[{static_cast<uint16_t>(docCode), row}].push_back(std::move(set));
    return 1;
}

int Generation::EndUse(int32_t) { return 1; }
int Generation::Collapse(int16_t, int) { return 1; }

// Kind 0 drops what was generated for every document.
int Generation::ClearPrwFull(int32_t, int16_t docCode, int, int, int, int32_t row) {
    Generation& self = Current();
    if (!LedgerWrite(self.host_, "Проводки документа не удалены", DocumentText(docCode, row),
                     ledger_rows::ClearGenerated))
        return 0;
    if (docCode == 0)
        self.sets_.clear();
    else
        self.sets_.erase({static_cast<uint16_t>(docCode), row});
    return 1;
}

}  // namespace velta::host
