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

// What sets an importer apart in the loop.
struct Importer {
    PIC* layout = nullptr;
    const char* partnerType = nullptr;  // the obligations' counterparty type, set before the script
    RecordReading::Break breakBy = RecordReading::Break::kCheck;
    bool skips = true;
};

Importer ImporterOf(BudgetImport kind) {
    using Break = RecordReading::Break;
    switch (kind) {
        case BudgetImport::kPlannedSums:
            return {PlannedSumLayout(), nullptr, Break::kCheck, true};
        case BudgetImport::kLegalObligations:
            return {LegalObligationLayout(), "IREC_PtnType", Break::kEscQuestion, false};
        case BudgetImport::kFinancialObligations:
            return {FinancialObligationLayout(), "IFIN_PtnType", Break::kEscQuestion, false};
    }
    return {};
}

// The layout's one-byte field of that name; null when it has none.
uint8_t* LayoutByte(PIC* layout, std::string_view name) {
    for (PIC* entry = layout + 2; *entry != nullptr; ++entry)
        if (MeroFD* field = rt::AsDataField(*entry); field != nullptr && name == field->name)
            return static_cast<uint8_t*>(field->storage);
    return nullptr;
}

}  // namespace

LoopEnd RunRecordLoop(BudgetImport kind, void* data, int32_t* count, const std::function<RecordOutcome()>& record) {
    const bool obligations = kind != BudgetImport::kPlannedSums;
    const Importer importer = ImporterOf(kind);
    rt::PicClearDataFlds(importer.layout);
    // Where the exchange reads a record straight into the linked layout, the fill finds those fields
    // themselves and they keep what the file put there; clearing is the loop's, between records.
    const rt::DictionaryFill fill(importer.layout, rt::DictionaryFill::Unfilled::kKept);
    uint8_t* partnerType =
        importer.partnerType != nullptr ? LayoutByte(importer.layout, importer.partnerType) : nullptr;
    const RecordReading reading{importer.breakBy,
                                [&] {
                                    fill();
                                    if (partnerType != nullptr) *partnerType = kLegalEntity;
                                },
                                importer.skips};
    int64_t read = 0;
    RecordRead next = RecordRead::kRecord;
    while ((next = obligations::NextImportRecord(data, *count, read, reading)) == RecordRead::kRecord) {
        const RecordOutcome outcome = record();
        if (outcome == RecordOutcome::kWriteFailed) {
            obligations::TellImportStop({obligations::PublishedFile(), read, ""});
            return LoopEnd::kStop;
        }
        if (outcome == RecordOutcome::kWritten && obligations) ++*count;
        if (obligations) rt::PicClearDataFlds(importer.layout);
    }
    if (next == RecordRead::kBreak) return LoopEnd::kBreak;
    const obligations::ImportStop unread = obligations::UnreadRecord(obligations::PublishedFile());
    if (unread.record == 0) return LoopEnd::kEnd;
    obligations::TellImportStop(unread);
    return LoopEnd::kStop;
}

}  // namespace velta::budget
