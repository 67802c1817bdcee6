// The budget card editor: the number, addition, template budget, responsibility centre and controlling
// budget of a budget, with the places of the structure's receivers that the windows hand it before they
// run it. It proposes a number and presets places from the journal code; a card whose placed receiver
// has no item, or without a number, is not accepted. A read-only card cannot be accepted.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "budget_periods.h"
#include "field_holders.h"
#include "rcv_item.h"
#include "statement.h"
#include "velta/form_frame.h"

namespace velta::budget {

constexpr char kCardForm[] = "FIN\\wSelvanCEdt";

// A receiver's place on the card and its analytic record.
struct RcvPlace {
    int32_t place;
    int32_t analytic;
};
using RcvPlaceMap = std::map<int32_t, RcvPlace>;

// The budget's stored receiver places; none when they cannot be read.
RcvPlaceMap ReadRcvPlaces(int32_t budget);

class CSelvanCEdt final : public MeroBFrame {
public:
    static constexpr uint32_t kNumberControl = 0x6000064;
    static constexpr uint32_t kAdditionControl = 0x60000C8;
    static constexpr uint32_t kTemplateControl = 0x6000003;
    static constexpr uint32_t kCentreControl = 0x6000004;
    static constexpr uint32_t kControllingControl = 0x6000005;
    static constexpr uint32_t kPeriodControl = 0x600000A;
    // The chosen consolidated and control budgets' numbers and their structures' names.
    static constexpr uint32_t kConsolidatedControl = 0x6000014;
    static constexpr uint32_t kConsolidatedStructureControl = 0x6000015;
    static constexpr uint32_t kControlBudgetControl = 0x6000016;
    static constexpr uint32_t kControlStructureControl = 0x6000017;
    static constexpr size_t kBudgetTextChars = 255;
    static constexpr uint32_t kPlacesControl = 0x9000001;
    static constexpr size_t kNumberChars = 50;
    static constexpr size_t kAdditionChars = 255;

    // The number and addition texts (of kNumberChars and kAdditionChars characters) receive the edited
    // ones when the card is accepted; null ones receive nothing.
    explicit CSelvanCEdt(int32_t structure = 0, int32_t budget = 0, char* number = nullptr, char* addition = nullptr,
                         const char* form = kCardForm);
    CSelvanCEdt(const CSelvanCEdt&) = delete;
    CSelvanCEdt& operator=(const CSelvanCEdt&) = delete;

    int OnEvent(int event, intptr_t argument) override;

    // Takes a copy of the map; the place count is the number of receivers with a place.
    void SetRcvPlaces(const RcvPlaceMap& places) {
        placeCount_ = 0;
        for (const auto& [receiver, place] : places)
            if (place.place != 0) ++placeCount_;
        places_ = places;
    }
    int32_t PlaceCount() const { return placeCount_; }
    const RcvPlaceMap& RcvPlaces() const { return places_; }
    void GetRcvPlaces(RcvPlaceMap& places) const { places = places_; }
    // The main period type (the card's period kind) and its grouping: 102 gives 10, 103 gives 20, 104
    // gives 30, any other 0.
    void SetPerTyp(int32_t periodType);
    int32_t PeriodGroup() const { return periodGroup_; }
    // The period stays as the budget has it: its combo and the placements' grid are disabled.
    void LockPeriod() { periodLocked_ = true; }
    void SetRcvLevels(const RcvLevels& levels) { levels_ = levels; }
    void SetStrTmpl(int32_t structureTemplate) { structureTemplate_ = structureTemplate; }
    void SetTemplate(int32_t budgetTemplate);
    void SetEdtFlag(int16_t centre);
    void SetBdjRcd(int32_t structure) { structure_ = structure; }
    void SetJournal(const char* code, int16_t journal) {
        journalCode_ = code != nullptr ? code : "";
        journal_ = journal;
    }
    void SetCnBdj(int32_t controlling);
    void SetWindowCall() { windowCall_ = true; }
    void SetReadOnly() { readOnly_ = true; }

    // Runs the card (mode 1 through the extended run): 60417 when accepted, when the number and addition
    // go back into the constructor's texts; a read-only card ends with 60423.
    int Run(int mode);
    int32_t GetCvBdj() const;
    int16_t GetEdtFlag() const;
    int32_t GetCnBdj() const;
    // The date the budget's period is derived from: a saved budget's start, else the server's date at
    // opening.
    uint16_t GetPerDate() const { return periodDate_; }
    int32_t Budget() const { return budget_; }
    int32_t Structure() const { return structure_; }

private:
    void Preset();
    void Open();
    void AttachPeriodCombo();
    void ChooseConsolidated();
    // The budget's number and structure name into the texts; a budget that cannot be read becomes 0.
    void ShowBudget(const obligations::Statement& statement, LocFDLong& budget, LocFDStr& number,
                    LocFDStr& structureName, uint32_t numberControl, uint32_t nameControl);
    // The failed check's control has the focus; false when the card may be accepted.
    bool RefusesOk();

    int32_t structure_;
    int32_t budget_;
    char* numberOut_;
    char* additionOut_;
    int32_t placeCount_ = 0;
    RcvPlaceMap places_;
    uint8_t periodGroup_ = 0;
    bool periodLocked_ = false;
    int32_t periodKind_ = kPeriodYear;
    uint16_t periodDate_ = 0;
    std::string journalCode_;
    int16_t journal_ = 0;
    RcvLevels levels_;
    int32_t structureTemplate_ = 0;
    bool windowCall_ = false;
    bool readOnly_ = false;
    LocFDStr number_{"Bdj_Nmr", kNumberChars};
    LocFDStr addition_{"Bdj_Add", kAdditionChars};
    LocFDLong template_{"Bdj_Tmpl"};
    LocFDShort centre_{"Bdj_CO"};
    LocFDLong controlling_{"Bdj_Cntr"};
    LocFDStr consolidatedNumber_{"cBdjCvCmb_Cd", kBudgetTextChars};
    LocFDStr consolidatedStructure_{"cBdjCvCmb_Nm", kBudgetTextChars};
    LocFDStr controlNumber_{"cBdjCnCmb_Cd", kBudgetTextChars};
    LocFDStr controlStructure_{"cBdjCnCmb_Nm", kBudgetTextChars};
};

}  // namespace velta::budget
