// The budget card editor: the number, addition, period, responsibility centre, consolidated and control
// budgets of a budget and the items of the structure's placed levels, with the budget's visas on a second
// page. One frame serves both parts it is built from: the placed levels are the analytic item editor's
// grid, the visas the visa page's outline. It writes nothing: its caller sets it up, runs it and reads
// the edited values back. A read-only card cannot be accepted.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "budget_periods.h"
#include "field_holders.h"
#include "item_editor.h"
#include "rcv_item.h"
#include "statement.h"
#include "velta/query.h"
#include "visa_page.h"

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

class CSelvanCEdt : public CXAnlEdt, public CSelvanVisaAdv {
public:
    static constexpr uint32_t kNumberControl = 0x6000064;
    static constexpr uint32_t kAdditionControl = 0x60000C8;
    static constexpr uint32_t kPeriodControl = 0x600000A;
    // The chosen consolidated and control budgets' numbers and their structures' names.
    static constexpr uint32_t kConsolidatedControl = 0x6000014;
    static constexpr uint32_t kConsolidatedStructureControl = 0x6000015;
    static constexpr uint32_t kControlBudgetControl = 0x6000016;
    static constexpr uint32_t kControlStructureControl = 0x6000017;
    static constexpr uint32_t kCentreCodeControl = 0x6000032;
    static constexpr uint32_t kCentreNameControl = 0x6000033;
    static constexpr uint32_t kPlacesControl = 0x9000001;
    static constexpr uint32_t kPagesControl = 0x1000001;
    static constexpr uint32_t kCardPage = 8100;
    static constexpr uint32_t kVisaPage = 8101;
    static constexpr size_t kBudgetTextChars = 255;
    static constexpr size_t kNumberChars = 50;
    static constexpr size_t kAdditionChars = 255;
    static constexpr size_t kVisaRowTextChars = 255;
    // Styles of a visa outline row by its form fields: flagged, the current user's, any other.
    static constexpr int kFlaggedRowStyle = 259;
    static constexpr int kUserRowStyle = 516;
    static constexpr int kPlainRowStyle = 1;

    // The number and addition texts (of kNumberChars and kAdditionChars characters) receive the edited
    // ones when the card is accepted; null ones receive nothing. The frame is built by the class built
    // last (C++ builds a virtual base there), so `mostDerived` only says what the caller is.
    explicit CSelvanCEdt(int32_t structure = 0, int32_t budget = 0, char* number = nullptr, char* addition = nullptr,
                         const char* form = kCardForm, uint8_t mostDerived = 1);
    ~CSelvanCEdt() override;
    CSelvanCEdt(const CSelvanCEdt&) = delete;
    CSelvanCEdt& operator=(const CSelvanCEdt&) = delete;

    int OnEvent(int event, intptr_t argument) override;

    // Adds the entries to the placements (a receiver placed already keeps its values); the place count
    // is the number of entries given with a place.
    void SetRcvPlaces(const RcvPlaceMap& places);
    int32_t PlaceCount() const { return FldRef_GetLong(FldRef{const_cast<BFldLong*>(&placeCount_)}); }
    const RcvPlaceMap& RcvPlaces() const { return places_; }
    void GetRcvPlaces(RcvPlaceMap& places) const { places = places_; }
    // The main period type (the card's period kind) and its grouping: 101 gives 0, 102 10, 103 20, 104
    // 30, any other 0.
    void SetPerTyp(int32_t periodType);
    uint8_t PeriodGroup() const { return periodGroup_; }
    // The period stays as the budget has it: its combo and the placements' grid are disabled.
    void LockPeriod() { periodLocked_ = true; }
    void SetRcvLevels(const RcvLevels& levels) { levels_ = levels; }
    void SetStrTmpl(int32_t structureTemplate) { structureTemplate_ = structureTemplate; }
    void SetCvBdj(int32_t consolidated) { consolidated_ = consolidated; }
    void SetEdtFlag(int16_t centre) { centre_ = centre; }
    void SetBdjRcd(int32_t structure) { structure_ = structure; }
    void SetJournal(const char* code, int16_t journal) {
        journalCode_ = code != nullptr ? code : "";
        journal_ = journal;
    }
    void SetCnBdj(int32_t control) { control_ = control; }
    void SetReadOnly() { readOnly_ = true; }
    // The form opens on the visa page with the card page disabled.
    void ShowVisaPageFirst() { visaPageFirst_ = true; }

    // Runs the card (mode 1 through the extended run): 60417 when accepted, when the number and addition
    // go back into the constructor's texts; a read-only card ends with 60423.
    int Run(int mode);
    int32_t GetCvBdj() const { return consolidated_; }
    int16_t GetEdtFlag() const { return centre_; }
    int32_t GetCnBdj() const { return control_; }
    // The date the budget's period is derived from: a saved budget's start, else the server's date at
    // opening.
    uint16_t GetPerDate() const { return periodDate_; }
    int32_t Budget() const { return budget_; }
    int32_t Structure() const { return structure_; }

protected:
    // The visa outline row's flag and user, which the form fills for the row being drawn.
    BFldByteUniq& RowFlag() { return rowFlag_; }
    BFldLongUniq& RowUser() { return rowUser_; }
    // The six row fields of the visa outline, in their order.
    std::array<FieldHolder*, 6> VisaRowFields() {
        return {&rowVisBird_, &rowLogin_, &rowFio_, &rowUser_, &rowFlag_, &rowIndex_};
    }
    // The consolidated budget's drop-down list while it is prepared; else null.
    TableDescr* ConsolidatedList() { return listPrepared_ ? list_.DataSet() : nullptr; }

private:
    void BindCard();
    void FillItems();
    void Preset();
    void OpenCard();
    void AttachPeriodCombo();
    void AttachCentreCombo();
    // The chooser of the control's budget: the consolidated budget's or the control budget's.
    void Choose(uint32_t control);
    // The one covering budget of the consolidating structure becomes the consolidated budget when none
    // is chosen; then its texts are shown.
    void FillSvCombo();
    void ShowCvBdj();
    void ShowCnBdj();
    // The budget's number and structure name into the texts; a budget that cannot be read becomes 0.
    void ShowBudget(const obligations::Statement& statement, int32_t& budget, FieldHolder& number,
                    FieldHolder& structureName, uint32_t numberControl, uint32_t nameControl);
    // The drop-down list of the consolidated budget, positioned on the chosen one; false when not ready.
    bool PrepareSvCombo();
    // A period changed: the list is emptied and the consolidated budget forgotten.
    void ResetSvCombo();
    void StyleVisaRow();
    // The grid's items back into the placements.
    void TakeItems();
    // The failed check's control has the focus; false when the card may be accepted.
    bool RefusesOk();
    void Enable(uint32_t control, bool enabled);
    void Redraw(uint32_t control);

    uint8_t periodGroup_ = 0;
    int32_t periodKind_ = kPeriodYear;
    uint16_t periodDate_ = 0;
    char* numberOut_;
    char* additionOut_;
    bool periodLocked_ = false;
    RcvPlaceMap places_;
    RcvLevels levels_;
    int32_t structureTemplate_ = 0;
    int32_t consolidated_ = 0;
    int32_t control_ = 0;
    bool listPrepared_ = false;
    rt::TSimpleQuery list_;
    int16_t centre_ = 0;
    int16_t journal_ = 0;
    std::string journalCode_;
    BFldStr period_{"cBdjC_Per", 50};
    BFldStr number_{"cBdjC_Num", kNumberChars};
    BFldStr addition_{"cBdjC_Add", kAdditionChars};
    BFldLong placeCount_{"cBdjC_Place"};
    LocFDLong listBudget_{"cBdjC_SvRcd"};
    LocFDStr listCode_{"cBdjC_SvCd", kBudgetTextChars};
    LocFDStr listNumber_{"cBdjC_SvNm", kBudgetTextChars};
    // The list's parameters: the consolidating structure and the card's period.
    LocFDLong listStructure_{"BdjStr_Rcd"};
    LocFDDate listStart_{"Bdj_DatStart"};
    LocFDDate listEnd_{"Bdj_DatEnd"};
    BFldStr consolidatedNumber_{"cBdjCvCmb_Cd", kBudgetTextChars};
    BFldStr consolidatedStructure_{"cBdjCvCmb_Nm", kBudgetTextChars};
    BFldStr controlNumber_{"cBdjCnCmb_Cd", kBudgetTextChars};
    BFldStr controlStructure_{"cBdjCnCmb_Nm", kBudgetTextChars};
    BFldStr centreCode_{"cBdjCO_Cd", 20};
    BFldStr centreName_{"cBdjCO_Nm", 100};
    // The visa outline's row fields, for the form: the module reads only the flag and the user.
    BFldByteUniq rowVisBird_{"m_VisBird"};
    BFldStrUniq rowLogin_{"m_Login", kVisaRowTextChars};
    BFldStrUniq rowFio_{"m_FIO", kVisaRowTextChars};
    BFldLongUniq rowUser_{"m_URcd"};
    BFldByteUniq rowFlag_{"m_Flag"};
    LocFDLong rowIndex_{"m_Index"};
    int32_t structure_;
    int32_t budget_;
    bool visaPageFirst_ = false;
    bool readOnly_ = false;
};

}  // namespace velta::budget
