/*
 * Turns the current values of an import layout's fields into an ImportRecord. A caller makes the
 * fill for one layout and hands it to the matching read function, which runs the fill and then
 * copies from the fields it has written. The fields are looked up by name at the first record, and
 * later records use the pointers kept in statics. Codes arrive as trimmed text or whole numbers
 * and sums as cents. InexactSum then lets a caller test a record for a sum that would not be
 * stored exactly.
 */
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
        // With the prefix IMPSMT_ the field IMPSMT_KEKV is kept as KEKV. The cut goes by length
        // alone, so each field name must really start with the prefix. Entries that are not data
        // fields are left out.
        for (FdHead* entry : entries)
            if (MeroFD* field = rt::AsDataField(entry); field != nullptr)
                fields_[std::string(std::string_view(field->name).substr(prefix.size()))] = field;
    }

    const MeroFD* At(std::string_view name) const {
        const auto found = fields_.find(name);
        // Throwing instead of returning null makes a layout without an expected field fail at the
        // first record, while the static lookups are being built, and not later through a null
        // pointer.
        if (found == fields_.end()) throw std::out_of_range("no layout field " + std::string(name));
        return found->second;
    }

    int64_t Cents(std::string_view name) const { return CentsOf(At(name)); }
    int32_t Integer(std::string_view name) const { return IntegerOf(At(name)); }
    std::string Text(std::string_view name) const { return TextOf(At(name)); }
    // Read directly from storage without conversion, so the field must hold a 16-bit date.
    uint16_t Date(std::string_view name) const { return *static_cast<const uint16_t*>(At(name)->storage); }

    // Numbers through the value stack, so any numeric field gives its value at the wanted scale.
    static int64_t NumberOf(const MeroFD* field, uint8_t decimals) {
        // The copy converts to the target's scale: a field holding 12.34 gives 1234 with two
        // decimals, and one holding 5 gives 5 with none.
        int64_t value = 0;
        MeroFD target = DataField("", &value, kTypeSum, 0, decimals);
        rt::XFldCopy(&target, field);
        return value;
    }
    static int64_t CentsOf(const MeroFD* field) { return NumberOf(field, kCentDecimals); }
    // Narrowed from 64 bits, so a code must fit into 32.
    static int32_t IntegerOf(const MeroFD* field) { return static_cast<int32_t>(NumberOf(field, 0)); }
    static std::string TextOf(const MeroFD* field) {
        std::string text = static_cast<const char*>(field->storage);
        // "2210  " becomes "2210". For text of blanks alone the search gives npos, and npos + 1
        // wraps to 0, so the whole text is erased.
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

private:
    std::map<std::string, MeroFD*, std::less<>> fields_;
};

constexpr const char* kMonthNames[12] = {"SUTV1", "SUTV2", "SUTV3", "SUTV4",  "SUTV5",  "SUTV6",
                                         "SUTV7", "SUTV8", "SUTV9", "SUTV10", "SUTV11", "SUTV12"};

// The fields both layouts share, found once: a record reads them by name no more.
struct SharedFields {
    // Each name here must exist in both the estimate and the change layout, since one constructor
    // serves both; a field of one layout alone belongs in that layout's read function.
    explicit SharedFields(const LayoutReader& layout)
        : budget(layout.At("BUDGET")),
          revenueCode(layout.At("KDB")),
          departmentCode(layout.At("KVK")),
          kekv(layout.At("KEKV")),
          kpk(layout.At("KPK")),
          netCode(layout.At("KPOL")),
          kind(layout.At("SK")),
          general(layout.At("SUTVG")),
          otherRevenue(layout.At("SUTVI")),
          year(layout.At("SUTVR")),
          specialFund(layout.At("SUTVSG")) {
        for (int i = 0; i < kSpecialRevenues; ++i) special[i] = layout.At(kSpecialNames[i]);
        for (int month = 0; month < 12; ++month) months[month] = layout.At(kMonthNames[month]);
    }
    const MeroFD *budget, *revenueCode, *departmentCode, *kekv, *kpk, *netCode, *kind;
    const MeroFD *general, *otherRevenue, *year, *specialFund;
    const MeroFD* special[kSpecialRevenues] = {};
    const MeroFD* months[12] = {};
};

void ReadShared(const SharedFields& fields, ImportRecord& record) {
    record.budget = LayoutReader::TextOf(fields.budget);
    record.revenueCode = LayoutReader::TextOf(fields.revenueCode);
    record.departmentCode = LayoutReader::TextOf(fields.departmentCode);
    record.kekv = LayoutReader::IntegerOf(fields.kekv);
    record.kpk = LayoutReader::IntegerOf(fields.kpk);
    record.netCode = LayoutReader::IntegerOf(fields.netCode);
    // Kept in one byte, so only 0 to 255 come through unchanged.
    record.kind = static_cast<uint8_t>(LayoutReader::IntegerOf(fields.kind));
    for (int i = 0; i < kSpecialRevenues; ++i) record.special[i] = LayoutReader::CentsOf(fields.special[i]);
    for (int month = 0; month < 12; ++month) record.months[month] = LayoutReader::CentsOf(fields.months[month]);
    record.general = LayoutReader::CentsOf(fields.general);
    record.otherRevenue = LayoutReader::CentsOf(fields.otherRevenue);
    record.year = LayoutReader::CentsOf(fields.year);
    record.specialFund = LayoutReader::CentsOf(fields.specialFund);
}

}  // namespace

std::string InexactSum(const ImportRecord& record) {
    std::vector<std::pair<const char*, int64_t>> sums = {{"SUTVG", record.general},
                                                         {"SUTVI", record.otherRevenue},
                                                         {"SUTVR", record.year},
                                                         {"SUTVSG", record.specialFund}};
    for (int i = 0; i < kSpecialRevenues; ++i) sums.emplace_back(kSpecialNames[i], record.special[i]);
    for (int month = 0; month < 12; ++month) sums.emplace_back(kMonthNames[month], record.months[month]);
    // The first sum that fails is named, in the order totals, special revenues, months: if
    // special[0] and months[2] both fail, the answer is S101. The name comes without the layout's
    // prefix, and an empty string means that all passed.
    for (const auto& [name, cents] : sums)
        if (!obligations::StoredExactly(cents)) return name;
    return {};
}

rt::DictionaryFill EstimateLayoutFill() { return rt::DictionaryFill(EstimateLayoutDictionary()); }

rt::DictionaryFill ChangeLayoutFill() { return rt::DictionaryFill(ChangeLayoutDictionary()); }

ImportRecord ReadEstimateRecord(const rt::DictionaryFill& fill) {
    // Must run before any field is read, because the fields are shared buffers that hold the last
    // filled line. The returned record has its own values, so the next fill does not change it.
    fill();
    static const LayoutReader layout(EstimateLayoutEntries(), "IMPSMT_");
    // Built after `layout`, from which it takes its field pointers. Both are made once, so later
    // records skip the lookups by name.
    static const SharedFields shared(layout);
    ImportRecord record;
    ReadShared(shared, record);
    return record;
}

ImportRecord ReadChangeRecord(const rt::DictionaryFill& fill) {
    fill();
    // These statics are separate from those of ReadEstimateRecord, so both layouts can be read in
    // one session without mixing their fields.
    static const LayoutReader layout(ChangeLayoutEntries(), "IMPCHS_");
    static const SharedFields shared(layout);
    ImportRecord record;
    ReadShared(shared, record);
    // The fields from here on exist for changes only; ReadEstimateRecord does not set them.
    record.number = layout.Text("NOM");
    record.basis = layout.Text("BASIS");
    record.comment = layout.Text("COMENT");
    record.date = layout.Date("DAT");
    // Narrowed to 16 bits, so the register number must not exceed 32767.
    record.registerNumber = static_cast<int16_t>(layout.Integer("NR"));
    record.certificateKind = static_cast<uint8_t>(layout.Integer("SPRTYPE"));
    return record;
}

}  // namespace velta::estimates
