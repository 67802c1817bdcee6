/*
 * Builds the field entries of three import layouts, each on first use and then kept until the
 * program ends. The older layout ties its names to this module's storage for codes, sums and
 * export values, while the two universal ones are built from their field definitions alone.
 * Lookups by name go through the one older layout, so its callers all work on the same fields.
 */
#include "import_layouts.h"

#include <array>
#include <iterator>

#include "export_fields.h"
#include "universal_import_layouts.h"
#include "velta/abi/utf8.h"

namespace velta::estimates {

TextImportCodes g_textImportCodes;

namespace {

// The sum fields of _KSH_IMP in the order the negation takes them.
constexpr const char* kSumNames[] = {
    "IMPORG_SUTVG", "IMPORG_SUTVSG", "IMPORG_SUTVS",  "IMPORG_S101",   "IMPORG_S102",   "IMPORG_S103",  "IMPORG_S104",
    "IMPORG_SUTVD", "IMPORG_S201",   "IMPORG_S202",   "IMPORG_S203",   "IMPORG_S204",   "IMPORG_SUTVI", "IMPORG_SUTVR",
    "IMPORG_SUTV1", "IMPORG_SUTV2",  "IMPORG_SUTV3",  "IMPORG_SUTV4",  "IMPORG_SUTV5",  "IMPORG_SUTV6", "IMPORG_SUTV7",
    "IMPORG_SUTV8", "IMPORG_SUTV9",  "IMPORG_SUTV10", "IMPORG_SUTV11", "IMPORG_SUTV12",
};
// Runs parallel to kSumNames, so index 3 holds IMPORG_S101.
int64_t g_importSums[std::size(kSumNames)];

// The codes of a text import's line, in the order of TextImportCode.
constexpr const char* kCodeNames[] = {"IMPORG_YEAR", "IMPORG_SK",    "IMPORG_KEKV",
                                      "IMPORG_KPK",  "IMPORG_KOKPO", "IMPORG_KFK"};

// Module-static, made on first use: the linked dictionary points at these fields from start-up.
obligations::ImportLayout& KshImpLayout() {
    static obligations::ImportLayout layout = [] {
        using obligations::VariableOf;
        TextImportCodes& c = g_textImportCodes;
        std::vector<obligations::LayoutVariable> variables = {
            VariableOf(kCodeNames[kCodeYear], c.year),     VariableOf(kCodeNames[kCodeFund], c.fund),
            VariableOf(kCodeNames[kCodeKekv], c.kekv),     VariableOf(kCodeNames[kCodeKpk], c.kpk),
            VariableOf(kCodeNames[kCodeEdrpou], c.edrpou), VariableOf(kCodeNames[kCodeRevenue], c.revenueCode)};
        // Pairs each name with its storage by index, so a name added to kSumNames gets both its
        // variable and its place in ImportSumFields.
        for (size_t sum = 0; sum < std::size(kSumNames); ++sum)
            variables.push_back(VariableOf(kSumNames[sum], g_importSums[sum]));
        for (const obligations::LayoutVariable& variable : ExportVariables()) variables.push_back(variable);
        return obligations::ImportLayout(obligations::OlderLayoutFields(), obligations::OlderLayoutTableFields(),
                                         variables);
    }();
    return layout;
}

}  // namespace

MeroFD* const* ImportSumFields() {
    static const auto list = [] {
        // The 26 names get 27 slots, and the last stays null to end the list. A name missing from
        // the layout would put a null in the middle and end it early.
        std::array<MeroFD*, std::size(kSumNames) + 1> fields{};
        for (size_t sum = 0; sum < std::size(kSumNames); ++sum) fields[sum] = KshImpField(kSumNames[sum]);
        return fields;
    }();
    return list.data();
}

// The enum value is the array index: kCodeKpk is 3 and gives IMPORG_KPK.
MeroFD* TextImportCodeField(TextImportCode code) { return KshImpField(kCodeNames[code]); }

std::vector<FdHead*> KshImpEntries() { return KshImpLayout().Entries(); }

MeroFD* KshImpField(const char* name) { return KshImpLayout().Field(name); }

std::vector<FdHead*> EstimateLayoutEntries() {
    // Static because the returned vector holds pointers, which must outlast this call.
    static const obligations::ImportLayout layout(obligations::EstimateLayoutFields());
    return layout.Entries();
}

std::vector<FdHead*> ChangeLayoutEntries() {
    static const obligations::ImportLayout layout(obligations::EstimateChangeLayoutFields());
    return layout.Entries();
}

}  // namespace velta::estimates
