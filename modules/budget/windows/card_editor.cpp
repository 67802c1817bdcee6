#include "card_editor.h"

#include <set>

#include "Quilmar_statements.h"
#include "budget_periods.h"
#include "card_period.h"
#include "form_runs.h"
#include "named_query.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/hadrel.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn.h"
#include "velta/abi/utf8.h"
#include "velta/boxes.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/source_file.h"
#include "velta/system_access.h"
#include "velta/text.h"

namespace velta::budget {

namespace {

using obligations::NamedQuery;
using obligations::Statement;

constexpr Statement kBudgetCount = sql::Named("BdjCnt");
constexpr Statement kCoveringBudgets = sql::Named("SvCombo");
constexpr Statement kBudgetStart = sql::Named("BdjPerDat");
constexpr Statement kDictionaryItems = sql::Named("pSprFAnlch");
constexpr Statement kConsolidatedTexts = sql::Under("BdjCdNm", "BdjCdNmCv");
constexpr Statement kControlTexts = sql::Under("BdjCdNm", "BdjCdNmCn");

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

// The text after the first `count` characters of UTF-8 text; empty when it has no more.
std::string AfterChars(const std::string& text, size_t count) {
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
    decl::holven::AccessList list{
        &granted, [](void* context, int32_t record) { static_cast<std::set<int32_t>*>(context)->insert(record); }};
    f_GetAccessList_(decl::holven::kAccessDictionaryItems, &list);
    if (granted.empty()) return 0;
    int32_t dictionary = receiver + kDictionaryObjectBase;
    int32_t item = 0;
    MeroFD dictionaryField = DataField("SprF_CdSpr", &dictionary, kTypeInt32);
    MeroFD itemField = DataField("SprF_Rcd", &item, kTypeInt32);
    NamedQuery query(kDictionaryItems, {&dictionaryField}, {&itemField});
    if (!query.Run()) return 0;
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
    return std::to_string(count + 1);
}

// The one budget of the consolidating structure whose period covers the card's; 0 when none or several.
int32_t OnlyCoveringBudget(int32_t consolidating, int32_t kind, uint16_t date) {
    TDateRec start, end;
    if (!CardPeriodRange(kind, date, start, end)) return 0;
    uint16_t first = start.GetDateNum();
    uint16_t last = end.GetDateNum();
    int32_t budget = 0;
    constexpr size_t kListChars = 255;
    char code[TextBytes(kListChars)] = {};
    char name[TextBytes(kListChars)] = {};
    MeroFD params[] = {DataField("BdjStr_Rcd", &consolidating, kTypeInt32),
                       DataField("Bdj_DatStart", &first, kTypeDate), DataField("Bdj_DatEnd", &last, kTypeDate)};
    MeroFD results[] = {DataField("cBdjC_SvRcd", &budget, kTypeInt32),
                        DataField("cBdjC_SvCd", code, kTypeText, kListChars),
                        DataField("cBdjC_SvNm", name, kTypeText, kListChars)};
    NamedQuery query(kCoveringBudgets, {&params[0], &params[1], &params[2]}, results);
    if (!query.Run() || !query.Next()) return 0;
    const int32_t found = budget;
    return query.Next() ? 0 : found;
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
    RcvPlaceMap places;
    obligations::NamedQuery rows(kPlacements, {&budgetField}, results);
    if (!rows.Run()) return places;
    while (rows.Next()) places[receiver] = {place, analytic};
    return places;
}

CSelvanCEdt::CSelvanCEdt(int32_t structure, int32_t budget, char* number, char* addition, const char* form)
    : MeroBFrame(form, &rt::g_meroModule),
      structure_(structure),
      budget_(budget),
      numberOut_(number),
      additionOut_(addition) {
    if (number != nullptr) number_.SetStr(number);
    if (addition != nullptr) addition_.SetStr(addition);
}

void CSelvanCEdt::SetPerTyp(int32_t periodType) {
    periodKind_ = periodType;
    periodGroup_ = PeriodGroupOf(periodType);
}
void CSelvanCEdt::SetTemplate(int32_t budgetTemplate) { FldRef_SetLong(FldRef{&template_}, budgetTemplate); }
void CSelvanCEdt::SetEdtFlag(int16_t centre) { FldRef_SetLong(FldRef{&centre_}, centre); }
void CSelvanCEdt::SetCnBdj(int32_t controlling) { FldRef_SetLong(FldRef{&controlling_}, controlling); }
int32_t CSelvanCEdt::GetCvBdj() const { return FldRef_GetLong(FldRef{const_cast<LocFDLong*>(&template_)}); }
int16_t CSelvanCEdt::GetEdtFlag() const { return FldRef_GetShort(FldRef{const_cast<LocFDShort*>(&centre_)}); }
int32_t CSelvanCEdt::GetCnBdj() const { return FldRef_GetLong(FldRef{const_cast<LocFDLong*>(&controlling_)}); }

int CSelvanCEdt::OnEvent(int event, intptr_t /*argument*/) {
    switch (event) {
        case kEventBind:
            if (rt::g_meroWindow != nullptr) {
                const std::pair<uint32_t, FieldHolder*> controls[] = {{kNumberControl, &number_},
                                                                      {kAdditionControl, &addition_},
                                                                      {kTemplateControl, &template_},
                                                                      {kCentreControl, &centre_},
                                                                      {kControllingControl, &controlling_}};
                for (const auto& [control, field] : controls)
                    rt::g_meroWindow->BindControl(this, control, field->GetFD());
            }
            Preset();
            return 0;
        case kEventOpened:
            Open();
            return 0;
        case kEventOk:
            // A read-only card shows the header; what was typed into it is not taken.
            if (readOnly_) {
                rt::XEndForm(kEventCancel);
                return 0;
            }
            if (RefusesOk()) {
                maltorn::s_MessBox_(kPlaceWithoutItem);
                return 1;
            }
            rt::XEndForm(kEventOk);
            return 0;
        case kEventEsc:
            rt::XEndForm(kEventCancel);
            return 0;
        default:
            return 0;
    }
}

void CSelvanCEdt::Preset() {
    for (auto& [receiver, place] : places_) {
        if (place.place == 0) continue;
        int32_t preset = 0;
        if (receiver == kCentreReceiver && place.analytic == 0)
            preset = CentreOfJournal(journalCode_);
        else if (receiver > kLastStandardReceiver)
            preset = OnlyGrantedItem(receiver);
        if (preset != 0) place.analytic = preset;
    }
}

void CSelvanCEdt::Open() {
    periodDate_ = PeriodDateOf(budget_);
    AttachPeriodCombo();
    if (structureTemplate_ != 0) {
        IMeroWindow_SetCtlData(this, kConsolidatedControl, consolidatedNumber_.GetFD());
        IMeroWindow_SetCtlData(this, kConsolidatedStructureControl, consolidatedStructure_.GetFD());
        ChooseConsolidated();
        ShowBudget(kConsolidatedTexts, template_, consolidatedNumber_, consolidatedStructure_, kConsolidatedControl,
                   kConsolidatedStructureControl);
    } else if (rt::g_meroWindow != nullptr) {
        rt::g_meroWindow->EnableControl(this, kConsolidatedControl, 0, VELTA_SOURCE_FILE, __LINE__);
        rt::g_meroWindow->EnableControl(this, kConsolidatedStructureControl, 0, VELTA_SOURCE_FILE, __LINE__);
    }
    IMeroWindow_SetCtlData(this, kControlBudgetControl, controlNumber_.GetFD());
    IMeroWindow_SetCtlData(this, kControlStructureControl, controlStructure_.GetFD());
    ShowBudget(kControlTexts, controlling_, controlNumber_, controlStructure_, kControlBudgetControl,
               kControlStructureControl);
    if (periodLocked_ && rt::g_meroWindow != nullptr) {
        rt::g_meroWindow->EnableControl(this, kPeriodControl, 0, VELTA_SOURCE_FILE, __LINE__);
        rt::g_meroWindow->EnableControl(this, kPlacesControl, 0, VELTA_SOURCE_FILE, __LINE__);
    }
    if (number_.ValueStr().empty()) {
        const std::string proposed = ProposedNumber();
        if (!proposed.empty()) number_.SetStr(proposed.c_str());
    }
}

void CSelvanCEdt::AttachPeriodCombo() {
    static rt::Proxy<decl::kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<decl::brisel::f_cmbExtPerProc_> f_cmbExtPerProc_;
    decl::brisel::ExtPeriodComboBlock block{&periodDate_, &periodGroup_, kPeriodComboFlags};
    f_cmbAddUsrCombo_(0, kPeriodControl, decl::kavune::AsComboProc(f_cmbExtPerProc_.Entry()), &block,
                      static_cast<int>(sizeof block));
}

void CSelvanCEdt::ShowBudget(const obligations::Statement& statement, LocFDLong& budget, LocFDStr& number,
                             LocFDStr& structureName, uint32_t numberControl, uint32_t nameControl) {
    LocFDLong record("pRcd");
    FldRef_SetLong(FldRef{&record}, FldRef_GetLong(FldRef{&budget}));
    number.SetStr("");
    structureName.SetStr("");
    bool shown = false;
    if (FldRef_GetLong(FldRef{&record}) != 0) {
        NamedQuery query(statement, {record.GetFD()}, {number.GetFD(), structureName.GetFD()});
        shown = query.Run() && query.Next();
    }
    if (!shown) {
        number.SetStr("");
        structureName.SetStr("");
        FldRef_SetLong(FldRef{&budget}, 0);
    }
    if (rt::g_meroWindow != nullptr) {
        rt::g_meroWindow->RefreshControl(this, numberControl);
        rt::g_meroWindow->RefreshControl(this, nameControl);
    }
}

void CSelvanCEdt::ChooseConsolidated() {
    if (GetCvBdj() != 0) return;
    if (const int32_t only = OnlyCoveringBudget(structureTemplate_, periodKind_, periodDate_); only != 0)
        SetTemplate(only);
}

bool CSelvanCEdt::RefusesOk() {
    for (const auto& [receiver, place] : places_) {
        if (place.place == 0 || place.analytic != 0) continue;
        if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(this, kPlacesControl, VELTA_SOURCE_FILE, __LINE__);
        return true;
    }
    if (!number_.ValueStr().empty()) return false;
    if (const SystemApi* system = rt::Sys(); system != nullptr) system->MessageBeep(kBoxOk);
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(this, kNumberControl, VELTA_SOURCE_FILE, __LINE__);
    return true;
}

int CSelvanCEdt::Run(int mode) {
    const int32_t budgetTemplate = GetCvBdj();
    const int16_t centre = GetEdtFlag();
    const int32_t controlling = GetCnBdj();
    const CFormCallback callback(this);
    const int answer = mode == 1 ? rt::XRunFormEx(this, &callback, &rt::g_meroModule)
                                 : rt::XRunForm(this, &callback, &rt::g_meroModule);
    if (answer != kEventOk) {
        // What was typed into a card not accepted is not its answer.
        SetTemplate(budgetTemplate);
        SetEdtFlag(centre);
        SetCnBdj(controlling);
        return answer;
    }
    if (numberOut_ != nullptr) rt::XStrCopy(numberOut_, number_.ValueStr().c_str(), TextBytes(kNumberChars));
    if (additionOut_ != nullptr) rt::XStrCopy(additionOut_, addition_.ValueStr().c_str(), TextBytes(kAdditionChars));
    return answer;
}

}  // namespace velta::budget
