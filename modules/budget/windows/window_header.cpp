/*
 * The header's texts live in field holders that Bind ties to the form's controls. Fill and
 * SetNumberAndAddition change only the holders, while TakeOverCard also redraws the controls it
 * affects.
 */
#include "window_header.h"

#include <utility>

#include "header_lookups.h"
#include "velta/controls.h"
#include "velta/module.h"

namespace velta::budget {

namespace {

constexpr uint32_t kNumberControl = 0x6000064;
constexpr uint32_t kJournalCodeControl = 0x6000065;
constexpr uint32_t kJournalNameControl = 0x6000066;
constexpr uint32_t kAdditionControl = 0x6000067;
constexpr uint32_t kCentreCodeControl = 0x6000068;
constexpr uint32_t kCentreNameControl = 0x6000069;

}  // namespace

void WindowHeader::Bind(MeroBFrame* frame) {
    // Without a window interface nothing is bound, but the holders can still be filled and read.
    if (rt::g_meroWindow == nullptr) return;
    const std::pair<uint32_t, FieldHolder*> controls[] = {
        {kPeriodCombo, &periodText_},         {kNumberControl, &number_},     {kJournalCodeControl, &journalCode_},
        {kJournalNameControl, &journalName_}, {kAdditionControl, &addition_}, {kCentreCodeControl, &centreCode_},
        {kCentreNameControl, &centreName_}};
    for (const auto& [control, field] : controls) rt::g_meroWindow->BindControl(frame, control, field->GetFD());
}

void WindowHeader::Fill(TBdjHdr& header, int16_t journal, int16_t centre) {
    if (header.HasBudget()) {
        number_.SetStr(header.GetNmr().c_str());
        addition_.SetStr(header.GetAdd().c_str());
        journalCode_.SetStr(header.GetJrnCd().c_str());
        journalName_.SetStr(header.GetJrnNm().c_str());
    } else {
        // A new budget gets only its journal here; number and addition keep the text they had.
        LookupJournal(journal, journalCode_, journalName_);
    }
    // The `centre` argument counts only for a budget not yet saved; a saved one uses the centre in
    // its header.
    LookupCentre(header.HasBudget() ? header.GetCO() : centre, LookupCodeWidth::kHeader, centreCode_, centreName_);
}

void WindowHeader::TakeOverCard(MeroBFrame* frame, const char* number, const char* addition, int16_t centre) {
    SetNumberAndAddition(number, addition);
    // Redrawing comes after the holders have changed, so that the controls pick up the new text.
    // The centre's two controls likewise wait for the look-up.
    rt::XRedrawCtl(frame, kNumberControl);
    rt::XRedrawCtl(frame, kAdditionControl);
    LookupCentre(centre, LookupCodeWidth::kCard, centreCode_, centreName_);
    rt::XRedrawCtl(frame, kCentreCodeControl);
    rt::XRedrawCtl(frame, kCentreNameControl);
}

void WindowHeader::SetNumberAndAddition(const char* number, const char* addition) {
    number_.SetStr(number);
    addition_.SetStr(addition);
}

}  // namespace velta::budget
