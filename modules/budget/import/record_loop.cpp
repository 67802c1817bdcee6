#include "record_loop.h"

#include <string_view>

#include "dictionaries.h"
#include "import_hooks.h"
#include "velta/dictionaries.h"
#include "velta/fields.h"

namespace velta::budget {

namespace {

using obligations::RecordRead;
using obligations::RecordReading;

constexpr uint8_t kLegalEntity = 1;

// The layout's one-byte field of that name.
void SetLayoutByte(PIC* layout, std::string_view name, uint8_t value) {
    for (PIC* entry = layout + 2; *entry != nullptr; ++entry)
        if (MeroFD* field = rt::AsDataField(*entry); field != nullptr && name == field->name)
            *static_cast<uint8_t*>(field->storage) = value;
}

PIC* LayoutOf(BudgetImport kind) {
    switch (kind) {
        case BudgetImport::kPlannedSums:
            return PlannedSumLayout();
        case BudgetImport::kLegalObligations:
            return LegalObligationLayout();
        case BudgetImport::kFinancialObligations:
            return FinancialObligationLayout();
    }
    return nullptr;
}

void TakePlannedSums() { rt::s_FillPicFieldsFromMem(PlannedSumLayout()); }
void TakeLegalObligation() {
    rt::s_FillPicFieldsFromMem(LegalObligationLayout());
    SetLayoutByte(LegalObligationLayout(), "IREC_PtnType", kLegalEntity);
}
void TakeFinancialObligation() {
    rt::s_FillPicFieldsFromMem(FinancialObligationLayout());
    SetLayoutByte(FinancialObligationLayout(), "IFIN_PtnType", kLegalEntity);
}

RecordReading ReadingOf(BudgetImport kind) {
    using Break = RecordReading::Break;
    switch (kind) {
        case BudgetImport::kPlannedSums:
            return {Break::kCheck, TakePlannedSums, true};
        case BudgetImport::kLegalObligations:
            return {Break::kEscQuestion, TakeLegalObligation, false};
        case BudgetImport::kFinancialObligations:
            return {Break::kEscQuestion, TakeFinancialObligation, false};
    }
    return {};
}

}  // namespace

uint16_t RunRecordLoop(BudgetImport kind, void* data, int32_t* count, const std::function<bool()>& record) {
    constexpr uint16_t kRan = 1;
    constexpr uint16_t kBrokenOff = 2;
    const bool obligations = kind != BudgetImport::kPlannedSums;
    PIC* layout = LayoutOf(kind);
    const RecordReading reading = ReadingOf(kind);
    rt::PicClearDataFlds(layout);
    int64_t read = 0;
    RecordRead next = RecordRead::kRecord;
    while ((next = obligations::NextImportRecord(data, *count, read, reading)) == RecordRead::kRecord) {
        if (record() && obligations) ++*count;
        if (obligations) rt::PicClearDataFlds(layout);
    }
    return next == RecordRead::kBreak && obligations ? kBrokenOff : kRan;
}

}  // namespace velta::budget
