/*
 * Runs an export query and writes its kept rows to the file that the caller has already opened.
 * For each record the query fills the shared record and sum fields, the keep rule judges the raw
 * values, FinishRow completes them in place, and the layout layer writes them.
 */
#include "export_rows.h"

#include "export_fields.h"
#include "import_layouts.h"
#include "module_fields.h"
#include "named_query.h"
#include "velta/exchange.h"
#include "velta/indicator.h"
#include "velta/tables.h"

namespace velta::estimates {

namespace {

constexpr const char* kCaption = "Экспорт в DBF ...";
constexpr int32_t kTreasuryDivisions = 100;
constexpr int kRevenueSums = 4;

// Returns a reference into the layout field's own storage, so an assignment changes what the next
// write puts out. The index must be below kExportSums.
int64_t& SumOf(int sum) { return *static_cast<int64_t*>(ImportSumFields()[sum]->storage); }

int64_t Total(int first, int count) {
    int64_t total = 0;
    for (int i = first; i < first + count; ++i) total += SumOf(i);
    return total;
}

void FinishRow(const RowRules& rules) {
    ExportRecord& row = g_exportRecord;
    // Splits the four-digit treasury number: 1234 gives department 12 and division 34.
    row.department = static_cast<uint8_t>(row.treasury / kTreasuryDivisions);
    row.division = static_cast<uint8_t>(row.treasury % kTreasuryDivisions);
    if (rules.fill) rules.fill();
    if (rules.derivedSums) {
        SumOf(kSumServices) = Total(kSumS101, kRevenueSums);
        SumOf(kSumOther) = Total(kSumS201, rules.withS204 ? kRevenueSums : kRevenueSums - 1);
        // The rest needs the two sums above it, so the order matters. With a special sum of 1000,
        // S101 to S104 adding up to 300, S201 to S203 to 200 and S204 at 50, the rest is 450 with
        // S204 and 500 without it.
        SumOf(kSumRest) = SumOf(kSumSpecial) - SumOf(kSumServices) - SumOf(kSumOther);
    } else {
        // Cleared and not just skipped, because the storage is shared by the rows and could still
        // hold an earlier row's values.
        for (const int sum : {kSumServices, kSumOther, kSumRest}) SumOf(sum) = 0;
    }
    // Takes in the derived sums; the record's checksum keeps its sign.
    if (rules.negate)
        for (int sum = 0; sum < kExportSums; ++sum) SumOf(sum) = -SumOf(sum);
}

// The result fields: the record's own, the sums and the codes the layout shares with the text import.
void AddResults(obligations::NamedQuery& query) {
    for (MeroFD* const* field = ExportRecordFields(); *field != nullptr; ++field) query.Results().Add(*field);
    for (MeroFD* const* field = ImportSumFields(); *field != nullptr; ++field) query.Results().Add(*field);
    for (const TextImportCode code : {kCodeFund, kCodeKekv, kCodeKpk, kCodeRevenue})
        query.Results().Add(TextImportCodeField(code));
}

}  // namespace

int64_t ExportSumValue(int sum) { return SumOf(sum); }

int64_t WriteExportRows(const ExportQuery& request, const RowRules& rules) {
    // The parameter fields point at these local copies, which therefore have to live as long as
    // the query.
    int32_t topLevel = request.topLevel;
    MeroFD topLevelField = DataField("KshOrgKPOLTopLevel", &topLevel, kTypeInt32);
    int32_t station = request.station;
    MeroFD stationField = DataField("pKshStation", &station, kTypeInt32);
    int32_t site = request.site;
    MeroFD siteField = DataField("QzICdSte", &site, kTypeInt32);
    obligations::NamedQuery query(
        request.statement,
        {&g_prmKshYear, &g_prmKshMyNetCd, KshImpField("prmImpMType"), KshImpField("prmImpBjt"),
         KshImpField("prmImpPlnTp"), &g_prmKshKPKV, &topLevelField, &g_prmKshLast, &stationField, &siteField},
        std::initializer_list<MeroFD*>{});
    AddResults(query);
    if (!query.Run()) return 0;
    rt::XInitIndicDfm(kCaption, static_cast<int32_t>(rt::YRecCount(query.DataSet())));
    int64_t written = 0;
    int32_t position = 0;
    while (query.Next()) {
        CIndic::Redraw(++position);
        // Passed-over rows still advance the indicator, whose total is the query's full record
        // count.
        if (!rules.keep()) continue;
        FinishRow(rules);
        if (rt::ExWrite(0) == 0) {
            CIndic::Close();
            return -1;
        }
        ++written;
    }
    CIndic::Close();
    return written;
}

}  // namespace velta::estimates
