#include "import_record.h"

#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionaries.h"
#include "import_layouts.h"
#include "import_stop.h"
#include "velta/dictionaries.h"
#include "velta/fields.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::estimates {

namespace {

constexpr uint8_t kCentDecimals = 2;
constexpr const char* kSpecialNames[kSpecialRevenues] = {"S101", "S102", "S103", "S104",
                                                         "S201", "S202", "S203", "S204"};

// The layout's fields by name without its prefix.
class LayoutReader {
public:
    LayoutReader(const std::vector<FdHead*>& entries, std::string_view prefix) {
        for (FdHead* entry : entries)
            if (MeroFD* field = rt::AsDataField(entry); field != nullptr)
                fields_[std::string(std::string_view(field->name).substr(prefix.size()))] = field;
    }

    // Numbers through the value stack, so any numeric field gives its value at the wanted scale.
    int64_t Number(std::string_view name, uint8_t decimals) const {
        int64_t value = 0;
        MeroFD target = DataField("", &value, kTypeSum, 0, decimals);
        rt::XFldCopy(&target, At(name));
        return value;
    }
    int64_t Cents(std::string_view name) const { return Number(name, kCentDecimals); }
    int32_t Integer(std::string_view name) const { return static_cast<int32_t>(Number(name, 0)); }
    std::string Text(std::string_view name) const {
        const MeroFD* field = At(name);
        std::string text = static_cast<const char*>(field->storage);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    uint16_t Date(std::string_view name) const { return *static_cast<const uint16_t*>(At(name)->storage); }

private:
    // Looked up by a view, so reading a record builds no strings.
    const MeroFD* At(std::string_view name) const {
        const auto found = fields_.find(name);
        if (found == fields_.end()) throw std::out_of_range("no layout field " + std::string(name));
        return found->second;
    }
    std::map<std::string, MeroFD*, std::less<>> fields_;
};

constexpr const char* kMonthNames[12] = {"SUTV1", "SUTV2", "SUTV3", "SUTV4",  "SUTV5",  "SUTV6",
                                         "SUTV7", "SUTV8", "SUTV9", "SUTV10", "SUTV11", "SUTV12"};

void ReadShared(const LayoutReader& layout, ImportRecord& record) {
    record.budget = layout.Text("BUDGET");
    record.revenueCode = layout.Text("KDB");
    record.departmentCode = layout.Text("KVK");
    record.kekv = layout.Integer("KEKV");
    record.kpk = layout.Integer("KPK");
    record.netCode = layout.Integer("KPOL");
    record.kind = static_cast<uint8_t>(layout.Integer("SK"));
    for (int i = 0; i < kSpecialRevenues; ++i) record.special[i] = layout.Cents(kSpecialNames[i]);
    for (int month = 0; month < 12; ++month) record.months[month] = layout.Cents(kMonthNames[month]);
    record.general = layout.Cents("SUTVG");
    record.otherRevenue = layout.Cents("SUTVI");
    record.year = layout.Cents("SUTVR");
    record.specialFund = layout.Cents("SUTVSG");
}

// A field the import's layout lacks reads as empty, never as the previous record's value.
void Fill(PIC* dictionary) {
    rt::PicClearDataFlds(dictionary);
    rt::s_FillPicFieldsFromMem(dictionary);
}

}  // namespace

std::string InexactSum(const ImportRecord& record) {
    std::vector<std::pair<const char*, int64_t>> sums = {{"SUTVG", record.general},
                                                         {"SUTVI", record.otherRevenue},
                                                         {"SUTVR", record.year},
                                                         {"SUTVSG", record.specialFund}};
    for (int i = 0; i < kSpecialRevenues; ++i) sums.emplace_back(kSpecialNames[i], record.special[i]);
    for (int month = 0; month < 12; ++month) sums.emplace_back(kMonthNames[month], record.months[month]);
    for (const auto& [name, cents] : sums)
        if (!obligations::StoredExactly(cents)) return name;
    return {};
}

ImportRecord ReadEstimateRecord() {
    Fill(EstimateLayoutDictionary());
    static const LayoutReader layout(EstimateLayoutEntries(), "IMPSMT_");
    ImportRecord record;
    ReadShared(layout, record);
    return record;
}

ImportRecord ReadChangeRecord() {
    Fill(ChangeLayoutDictionary());
    static const LayoutReader layout(ChangeLayoutEntries(), "IMPCHS_");
    ImportRecord record;
    ReadShared(layout, record);
    record.number = layout.Text("NOM");
    record.basis = layout.Text("BASIS");
    record.comment = layout.Text("COMENT");
    record.date = layout.Date("DAT");
    record.registerNumber = static_cast<int16_t>(layout.Integer("NR"));
    record.certificateKind = static_cast<uint8_t>(layout.Integer("SPRTYPE"));
    return record;
}

}  // namespace velta::estimates
