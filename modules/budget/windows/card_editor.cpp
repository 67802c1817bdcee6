/*
 * Runs the card in which a budget's number, period, addition, centre, analytic items and related
 * budgets are entered. SetPerTyp and SetRcvPlaces prepare the editor, Run opens the form, and
 * OnEvent drives the rest: binding fills the fields and the grid, opening attaches the combos, OK
 * takes the grid back and checks it. The grid and places_ mirror each other: FillItems and Preset
 * carry places_ to the grid, and TakeItems brings the user's choice back. The caller's text
 * buffers are written only after an accepted OK.
 */
#include "card_editor.h"

#include <set>

#include "Quilmar_statements.h"
#include "budget_periods.h"
#include "form_runs.h"
#include "named_query.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/celmon.h"
#include "velta/abi/procs/hadrel.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn.h"
#include "velta/abi/utf8.h"
#include "velta/boxes.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/site.h"
#include "velta/source_file.h"
#include "velta/system_access.h"
#include "velta/text.h"

namespace velta::budget {

namespace {

using obligations::NamedQuery;
using obligations::Statement;

constexpr Statement kBudgetCount = sql::Named("BdjCnt");
constexpr Statement kBudgetStart = sql::Named("BdjPerDat");
constexpr Statement kDictionaryItems = sql::Named("pSprFAnlch");

constexpr int16_t kCentreReceiver = 33;
// Receivers above this are custom dictionaries, whose access objects are numbered from 99000 on.
constexpr int32_t kLastStandardReceiver = 1000;
constexpr int32_t kDictionaryObjectBase = 99000;
// The journal code's first characters name the journal; the rest is a responsibility centre's code.
constexpr size_t kJournalPrefixChars = 4;
constexpr int kByRecord = 0;
constexpr int kByCode = 1;
constexpr MessageCode kPlaceWithoutItem{0x1E0200, 4};
// The period combo edits the date; its text shows the period.
constexpr uint8_t kPeriodComboFlags = 0x02;
// The window system asks for a drop-down list's rows.
constexpr int kListRequest = 10001;
// Clears the grid's current item, or toggles the visa of the page's current row.
constexpr int kToggleVisa = 32;

// The text after the first `count` characters of UTF-8 text; empty when it has no more.
std::string AfterChars(const std::string& text, size_t count) {
    // Counts characters, not bytes: each step passes a lead byte and its continuation bytes, so
    // four Cyrillic letters skip eight bytes. The index stops at the text's end, where substr
    // gives an empty string.
    size_t at = 0;
    for (size_t seen = 0; at < text.size() && seen < count; ++seen) {
        ++at;
        while (at < text.size() && IsContinuationByte(text[at])) ++at;
    }
    return text.substr(at);
}

rt::Proxy<decl::hadrel::f_XReadAnlNm_> f_XReadAnlNm_;

// The responsibility centre the journal code names after its prefix; 0 when none.
int32_t CentreOfJournal(const std::string& journalCode) {
    const std::string code = AfterChars(journalCode, kJournalPrefixChars);
    if (code.empty()) return 0;
    LocFDStr codeField("pCd", CSelvanCEdt::kNumberChars);
    codeField.SetStr(code.c_str());
    int32_t item = 0;
    return f_XReadAnlNm_(kCentreReceiver, &item, codeField.GetFD(), nullptr, kByCode, 0) != 0 ? item : 0;
}

// The one item of the custom dictionary the user may use, among those whose owner lies in the same
// dictionary; 0 when none or several.
int32_t OnlyGrantedItem(int32_t receiver) {
    static rt::Proxy<decl::holven::f_GetAccessList_> f_GetAccessList_;
    std::set<int32_t> granted;
    // The callback captures nothing, so the set reaches it through the context pointer.
    decl::holven::AccessList list{
        &granted, [](void* context, int32_t record) { static_cast<std::set<int32_t>*>(context)->insert(record); }};
    f_GetAccessList_(decl::holven::kAccessDictionaryItems, &list);
    if (granted.empty()) return 0;
    // Receiver 1005, for example, is looked up as dictionary 100005.
    int32_t dictionary = receiver + kDictionaryObjectBase;
    int32_t item = 0;
    MeroFD dictionaryField = DataField("SprF_CdSpr", &dictionary, kTypeInt32);
    MeroFD itemField = DataField("SprF_Rcd", &item, kTypeInt32);
    NamedQuery query(kDictionaryItems, {&dictionaryField}, {&itemField});
    if (!query.Run()) return 0;
    // Each Next rewrites item, and the set merges rows naming the same item, so a repeated row
    // does not count as a second choice.
    std::set<int32_t> items;
    while (query.Next()) items.insert(item);
    int32_t only = 0;
    int counted = 0;
    for (const int32_t candidate : items) {
        if (granted.count(candidate) == 0) continue;
        only = candidate;
        if (++counted > 1) return 0;
    }
    if (counted != 1) return 0;
    LocFDStr codeField("pCd", CSelvanCEdt::kNumberChars);
    // The single candidate is answered only if it can also be read by its record.
    return f_XReadAnlNm_(static_cast<int16_t>(receiver), &only, codeField.GetFD(), nullptr, kByRecord, 0) != 0 ? only
                                                                                                               : 0;
}

// A saved budget's period is its own; a new one starts from the server's date.
uint16_t PeriodDateOf(int32_t budget) {
    static rt::Proxy<decl::maltorn::s_GetSrvDateTime_> s_GetSrvDateTime_;
    if (budget == 0) return s_GetSrvDateTime_(0);
    uint16_t start = 0;
    MeroFD budgetField = DataField("Bdj_Rcd", &budget, kTypeInt32);
    MeroFD startField = DataField("Bdj_DatStart", &start, kTypeDate);
    NamedQuery query(kBudgetStart, {&budgetField}, {&startField});
    // Day number 0 stands for both a failed read and a budget without a row.
    if (!query.Run() || !query.Next()) return 0;
    return start;
}

// The number a new budget is offered: one more than the budgets there are; empty when they cannot be
// counted.
std::string ProposedNumber() {
    int32_t count = 0;
    MeroFD countField = DataField("pCnt", &count, kTypeInt32);
    NamedQuery query(kBudgetCount, {}, {&countField});
    if (!query.Run() || !query.Next()) return {};
    // With seven budgets the text is "8".
    return std::to_string(count + 1);
}

// The first item of the grid of that analytic kind.
TAnlStrItem* FirstItemOfKind(TAnlStrMap& items, int32_t kind) {
    // The pointer leads into the caller's map, so it holds only as long as that entry exists.
    for (auto& [level, item] : items)
        if (item.analyticKind == kind) return &item;
    return nullptr;
}

}  // namespace

RcvPlaceMap ReadRcvPlaces(int32_t budget) {
    constexpr obligations::Statement kPlacements = sql::Under("pQwrPlace", "pQwrPlaceSel");
    int16_t receiver = 0;
    uint8_t place = 0;
    int32_t analytic = 0;
    MeroFD budgetField = DataField("Bdj_Rcd", &budget, kTypeInt32);
    MeroFD results[] = {DataField("BdjSR_Rcv", &receiver, kTypeInt16),
                        DataField("BdjSR_Place", &place, kTypeByteNumber),
                        DataField("BdjPR_AnlRcd", &analytic, kTypeInt32)};
    // The result fields write into the three locals on each Next, and a later row for the same
    // receiver replaces the earlier one. Rows with place 0 are kept; the editor treats them as not
    // placed.
    RcvPlaceMap places;
    obligations::NamedQuery rows(kPlacements, {&budgetField}, results);
    if (!rows.Run()) return places;
    while (rows.Next()) places[receiver] = {place, analytic};
    return places;
}

// The number and addition buffers belong to the caller and may be null. Only their pointers are
// kept, so they must stay valid until Run has returned.
CSelvanCEdt::CSelvanCEdt(int32_t structure, int32_t budget, char* number, char* addition, const char* form,
                         uint8_t /*mostDerived*/)
    : MeroBFrame(form, &rt::g_meroModule),
      CXAnlEdt(kPlacesControl, form),
      CSelvanVisaAdv(structure, budget, kOutlineControl, kHolderControl, kNoteControl, 1, kVisaPageForm),
      numberOut_(number),
      additionOut_(addition),
      structure_(structure),
      budget_(budget) {}

// The list's data set is over holders declared after it, which go first.
CSelvanCEdt::~CSelvanCEdt() { list_.Close(); }

void CSelvanCEdt::SetRcvPlaces(const RcvPlaceMap& places) {
    int32_t placed = 0;
    for (const auto& [receiver, place] : places)
        if (place.place != 0) ++placed;
    FldRef_SetLong(FldRef{&placeCount_}, placed);
    // insert leaves receivers already in places_ as they are, while placeCount_ is taken from the
    // passed map alone; the two agree when this is called once, on an empty places_.
    places_.insert(places.begin(), places.end());
}

// The period combo is given periodGroup_ when the card opens, so the type has to be set before
// Run.
void CSelvanCEdt::SetPerTyp(int32_t periodType) {
    periodKind_ = periodType;
    periodGroup_ = PeriodGroupOf(periodType);
}

void CSelvanCEdt::Enable(uint32_t control, bool enabled) {
    if (rt::g_meroWindow != nullptr)
        rt::g_meroWindow->EnableControl(this, control, enabled ? 1 : 0, VELTA_SOURCE_FILE, __LINE__);
}

void CSelvanCEdt::Redraw(uint32_t control) {
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->RefreshControl(this, control);
}

// A case that breaks passes the event on to both bases. One that returns has finished with it,
// having called the bases it needs itself, so the order inside such a case matters.
int CSelvanCEdt::OnEvent(int event, intptr_t argument) {
    const auto control = static_cast<uint32_t>(argument);
    const bool consolidatedControl = control == kConsolidatedControl || control == kConsolidatedStructureControl;
    switch (event) {
        case kEventBind:
            BindCard();
            break;
        case kEventOpened:
            // The combos and control states are set up before the grid base sees the event.
            // CSelvanVisaAdv is not sent it; CreateOutline is called instead.
            OpenCard();
            CXAnlEdt::OnEvent(event, argument);
            // The visa page's outline is driven through this editor, which is that page.
            CreateOutline();
            return 0;
        case kEventShown:
            CXAnlEdt::OnEvent(event, argument);
            CSelvanVisaAdv::OnEvent(event, argument);
            ReloadOutline();
            return 0;
        case decl::kavune::kComboSelect:
            if (consolidatedControl || control == kControlBudgetControl || control == kControlStructureControl)
                Choose(control);
            return 0;
        case kListRequest:
            if (consolidatedControl) PrepareSvCombo();
            break;
        case kEventFieldChanged:
            if (control == kPeriodControl) ResetSvCombo();
            // The choice is the list's current row; without a list there is no row to take.
            if (consolidatedControl && listPrepared_) consolidated_ = FldRef_GetLong(FldRef{&listBudget_});
            break;
        case kEventRowStyle:
            StyleVisaRow();
            break;
        case kToggleVisa:
        case kEventToggleMark:
            // A visa toggled on its page is no clearing of the placed level the grid stands on.
            if (control == kOutlineControl || control == kHolderControl) {
                CSelvanVisaAdv::OnEvent(event, argument);
                return 0;
            }
            break;
        case kEventOk:
            // A read-only card shows the header; what was typed into it is not taken.
            if (readOnly_) {
                // Ending as a cancel makes Run restore the earlier choices and leave the caller's
                // buffers untouched.
                IMeroWindow_EndFrame(this, kEventCancel);
                return 0;
            }
            // RefusesOk judges places_, so the grid's items must be copied into it first.
            TakeItems();
            if (RefusesOk()) {
                maltorn::s_MessBox_(kPlaceWithoutItem);
                // The frame is not ended on this path and the bases do not see the OK, so the card
                // is not accepted.
                return 1;
            }
            IMeroWindow_EndFrame(this, kEventOk);
            break;
        default:
            break;
    }
    CXAnlEdt::OnEvent(event, argument);
    CSelvanVisaAdv::OnEvent(event, argument);
    return 0;
}

void CSelvanCEdt::BindCard() {
    if (numberOut_ != nullptr) number_.SetStr(numberOut_);
    if (additionOut_ != nullptr) addition_.SetStr(additionOut_);
    const std::pair<uint32_t, FieldHolder*> controls[] = {{kNumberControl, &number_},
                                                          {kPeriodControl, &period_},
                                                          {kAdditionControl, &addition_},
                                                          {kCentreCodeControl, &centreCode_},
                                                          {kCentreNameControl, &centreName_}};
    for (const auto& [id, field] : controls) IMeroWindow_SetCtlData(this, id, field->GetFD());
    FillItems();
    Preset();
}

// Gives each level whose number matches a placed receiver an item carrying the place's analytic.
// Receivers with place 0 get none.
void CSelvanCEdt::FillItems() {
    for (const auto& [receiver, place] : places_) {
        if (place.place == 0) continue;
        for (const auto& [level, descriptor] : levels_) {
            if (descriptor.number != receiver) continue;
            Items()[level].Init(static_cast<uint16_t>(receiver), static_cast<uint32_t>(place.analytic), 0,
                                descriptor.name, 0);
        }
    }
}

void CSelvanCEdt::Preset() {
    for (auto& [receiver, place] : places_) {
        if (place.place == 0) continue;
        int32_t preset = 0;
        // The journal's centre fills only an empty place, while a custom dictionary with exactly
        // one granted item gives that item even where an analytic was already set.
        if (receiver == kCentreReceiver && place.analytic == 0)
            preset = CentreOfJournal(journalCode_);
        else if (receiver > kLastStandardReceiver)
            preset = OnlyGrantedItem(receiver);
        if (preset == 0) continue;
        place.analytic = preset;
        // The grid's item has to change along with the place: on OK TakeItems copies the grid back
        // over places_, and an old item there would undo the preset.
        if (TAnlStrItem* item = FirstItemOfKind(Items(), receiver); item != nullptr) {
            item->low = static_cast<uint32_t>(preset);
            item->high = 0;
        }
    }
}

void CSelvanCEdt::OpenCard() {
    static rt::Proxy<decl::kavune::s_Bm_Select_> s_Bm_Select_;
    // The period combo is given the address of periodDate_, so the date is set before the combo is
    // attached and reads its item.
    periodDate_ = PeriodDateOf(budget_);
    AttachPeriodCombo();
    Enable(kPlacesControl, PlaceCount() != 0);
    AttachCentreCombo();
    // Without a structure template both consolidated controls are disabled and their list is not
    // filled.
    if (structureTemplate_ != 0) {
        IMeroWindow_SetCtlData(this, kConsolidatedControl, consolidatedNumber_.GetFD());
        IMeroWindow_SetCtlData(this, kConsolidatedStructureControl, consolidatedStructure_.GetFD());
        FillSvCombo();
    } else {
        Enable(kConsolidatedControl, false);
        Enable(kConsolidatedStructureControl, false);
    }
    IMeroWindow_SetCtlData(this, kControlBudgetControl, controlNumber_.GetFD());
    IMeroWindow_SetCtlData(this, kControlStructureControl, controlStructure_.GetFD());
    ShowCnBdj();
    // This comes after the place count has set the grid's state, so the lock wins even when there
    // are places.
    if (periodLocked_) {
        Enable(kPeriodControl, false);
        Enable(kPlacesControl, false);
    }
    // A number handed in by the caller is kept; only an empty field gets the proposal, and a
    // failed count leaves it empty.
    if (number_.ValueStr().empty()) {
        const std::string proposed = ProposedNumber();
        if (!proposed.empty()) number_.SetStr(proposed.c_str());
    }
    if (visaPageFirst_) {
        Enable(kCardPage, false);
        s_Bm_Select_(this, kPagesControl, kVisaPage);
    }
}

void CSelvanCEdt::AttachPeriodCombo() {
    static rt::Proxy<decl::kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<decl::brisel::f_cmbExtPerProc_> f_cmbExtPerProc_;
    // The block holds the addresses of the editor's own members, so these must live as long as the
    // combo uses them.
    decl::brisel::ExtPeriodComboBlock block{&periodDate_, &periodGroup_, kPeriodComboFlags};
    static rt::Proxy<decl::kavune::s_Cmb_ReadItemID_> s_Cmb_ReadItemID_;
    f_cmbAddUsrCombo_(0, kPeriodControl, decl::kavune::AsComboProc(f_cmbExtPerProc_.Entry()), &block,
                      static_cast<int>(sizeof block));
    // The period shows at once, as the centre does: OK takes an untouched period as given.
    s_Cmb_ReadItemID_(kPeriodControl, 0);
}

void CSelvanCEdt::AttachCentreCombo() {
    static rt::Proxy<decl::kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<decl::celmon::f_CmbDogCOProc_> f_CmbDogCOProc_;
    static rt::Proxy<decl::kavune::s_Cmb_ReadItemID_> s_Cmb_ReadItemID_;
    // The combo is given the address of centre_, so a choice can reach the member before OK; Run
    // puts the old value back when the card is not accepted.
    decl::celmon::CentreComboBlock block{&centre_, 0};
    f_cmbAddUsrCombo_(kCentreCodeControl, kCentreNameControl, decl::kavune::AsComboProc(f_CmbDogCOProc_.Entry()),
                      &block, static_cast<int>(sizeof block));
    s_Cmb_ReadItemID_(kCentreCodeControl, 0);
}

void CSelvanCEdt::StyleVisaRow() {
    static rt::Proxy<decl::kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    int style = kPlainRowStyle;
    // The flag comes first: a flagged row of the current user gets the flagged style, not the
    // user's.
    if (FldRef_GetByte(FldRef{&rowFlag_}) != 0)
        style = kFlaggedRowStyle;
    else if (FldRef_GetLong(FldRef{&rowUser_}) == static_cast<int32_t>(rt::XSystemInfo().user))
        style = kUserRowStyle;
    s_SetRecordStyle_(0, kOutlineControl, style);
}

void CSelvanCEdt::TakeItems() {
    for (const auto& [level, item] : Items()) {
        // Items of a kind that places_ does not hold are skipped. When several levels share a
        // kind, the last in the map's order decides.
        const auto place = places_.find(item.analyticKind);
        if (place != places_.end()) place->second.analytic = static_cast<int32_t>(item.low);
    }
}

bool CSelvanCEdt::RefusesOk() {
    // The checks stop at the first gap and put the focus there: a placed receiver without an
    // analytic, then an empty number, then an empty period. A receiver with place 0 does not hold
    // up the OK.
    for (const auto& [receiver, place] : places_) {
        if (place.place == 0 || place.analytic != 0) continue;
        if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(this, kPlacesControl, VELTA_SOURCE_FILE, __LINE__);
        return true;
    }
    for (const auto& [field, control] : {std::pair<FieldHolder*, uint32_t>{&number_, kNumberControl},
                                         std::pair<FieldHolder*, uint32_t>{&period_, kPeriodControl}}) {
        if (!field->ValueStr().empty()) continue;
        if (const SystemApi* system = rt::Sys(); system != nullptr) system->MessageBeep(kBoxOk);
        if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(this, control, VELTA_SOURCE_FILE, __LINE__);
        return true;
    }
    return false;
}

int CSelvanCEdt::Run(int mode) {
    // These three members can change while the card is open, so their values are saved here. The
    // number and addition need no copy, as they reach the caller's buffers only after OK.
    const int32_t consolidated = consolidated_;
    const int16_t centre = centre_;
    const int32_t control = control_;
    const int answer = XRunFormByMode(this, mode);
    if (answer != kEventOk) {
        // What was chosen in a card not accepted is not its answer.
        consolidated_ = consolidated;
        centre_ = centre;
        control_ = control;
        return answer;
    }
    // The caller's buffer needs room for TextBytes(kNumberChars), the limit given to the copy; the
    // addition's buffer likewise for kAdditionChars.
    if (numberOut_ != nullptr) rt::XStrCopy(numberOut_, number_.ValueStr().c_str(), TextBytes(kNumberChars));
    if (additionOut_ != nullptr) rt::XStrCopy(additionOut_, addition_.ValueStr().c_str(), TextBytes(kAdditionChars));
    return answer;
}

}  // namespace velta::budget
