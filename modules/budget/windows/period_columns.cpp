// The period columns of the budget data model: the grid's columns laid out for the period set-up,
// their periods, and the module-wide column tables.
#include <array>
#include <string>

#include "Quilmar_statements.h"
#include "budget_data.h"
#include "budget_periods.h"
#include "budget_tables.h"
#include "column_tables.h"
#include "host_procedures.h"
#include "month_caption.h"
#include "obligation_tables.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/records.h"
#include "velta/proc.h"
#include "velta/query.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::budget {

namespace {

namespace kavune = decl::kavune;

constexpr uint32_t kGridWindowId = 0x6000001;
constexpr uint8_t kGridStyle = 0x8a;
constexpr uint8_t kColumnWidth = 20;
constexpr uint16_t kTitleHeight = 30;
constexpr int32_t kNoSource = -1;
constexpr int32_t kSumDecimals = 6;
constexpr int kMonthNameForm = 1;

struct Words {
    const char* balance;
    const char* plan;
    const char* deviation;
    std::array<const char*, 3> totals;
    std::array<const char*, 12> months;
    const char* week;
    const char* quarter;
    const char* halfYear;
    const char* year;
};

constexpr Words kRussian = {
    "Вх.Сальдо План",
    " План",
    " Отклонение ",
    {"Итог План", "Итог Факт", "Итог Отклонение"},
    {"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август", "Сентябрь", "Октябрь", "Ноябрь",
     "Декабрь"},
    "Неделя",
    "Квартал",
    "Полугодие",
    "Год",
};
constexpr Words kUkrainian = {
    "Вх.Сальдо План",
    " План",
    " Відхилення ",
    {"Всього План", "Всьго Факт", "Всьго Відхилення"},
    {"Січень", "Лютий", "Березень", "Квітень", "Травень", "Червень", "Липень", "Серпень", "Вересень", "Жовтень",
     "Листопад", "Грудень"},
    "Тиждень",
    "Квартал",
    "Півріччя",
    "Рік",
};

const Words& UserWords() { return rt::XSystemInfo().language == kLanguageUkrainian ? kUkrainian : kRussian; }

struct FactSource {
    int32_t number;
    std::string name;
    uint8_t hideDeviation;
};

// The fact sources of the structure in their order.
std::vector<FactSource> FactSources(int32_t structure) {
    static constexpr obligations::Statement kSources = sql::Named("BdjSPrList");
    LocFDLong structureRcd("BdjStr_Rcd");
    LocFDShort number(obligations::FieldOf(g_bdjStrSchPrTable, "BdjSPr_Npp"));
    LocFDStr name(obligations::FieldOf(g_bdjStrSchPrTable, "BdjSPr_Nm"));
    LocFDByte hide(obligations::FieldOf(g_bdjStrSchPrTable, "BdjSPr_HideDl"));
    FldRef_SetLong(FldRef{&structureRcd}, structure);
    rt::TSimpleQuery query;
    query.Params().Add(structureRcd.GetFD());
    for (FieldHolder* field :
         {static_cast<FieldHolder*>(&number), static_cast<FieldHolder*>(&name), static_cast<FieldHolder*>(&hide)})
        query.Fields().Add(field->GetFD());
    std::vector<FactSource> sources;
    if (query.Prepare(kSources.name, kSources.text, 1) == 0 || query.Execute() == 0) return sources;
    rt::XTop(query.DataSet());
    while (rt::XNext(query.DataSet()) != 0)
        sources.push_back({FldRef_GetShort(FldRef{&number}), name.ValueStr(), FldRef_GetByte(FldRef{&hide})});
    return sources;
}

// The field takes the currency's decimals.
void TakeCurrency(uint8_t currency, FieldHolder& field) {
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    LocFDByte currencyField("BdjStr_Val");
    FldRef_SetLong(FldRef{&currencyField}, currency);
    f_GetValSm_(currencyField.GetFD(), field.GetFD(), nullptr);
}

// The caption of a period before the column's own word: the year, the month's name, or the period's
// number and the word; weeks add their first and last day.
std::string PeriodCaption(int32_t code, int32_t number, TDateRec start, TDateRec end) {
    const Words& words = UserWords();
    switch (code) {
        case kPeriodYear:
            return std::to_string(start.Year()) + " " + words.year;
        case kPeriodMonth:
            return number >= 1 && number <= 12 ? words.months[static_cast<size_t>(number - 1)] : "";
        case kPeriodQuarter:
            return std::to_string(number) + " " + words.quarter;
        case kPeriodHalfYear:
            return std::to_string(number) + " " + words.halfYear;
        default:
            return std::to_string(number) + " " + words.week + " " + MonthCol::Caption(start, kMonthNameForm) + ":" +
                   MonthCol::Caption(end, kMonthNameForm);
    }
}

}  // namespace

TBdjData::~TBdjData() { ReleaseGrid(); }

void TBdjData::SetPeriodSetup(int32_t horizon, int32_t columnPeriod, uint16_t startDate) {
    horizon_ = horizon;
    columnPeriod_ = columnPeriod;
    startDate_ = startDate;
}

void TBdjData::SetCurrency(uint8_t currency) { currency_ = currency; }

void TBdjData::ReleaseGrid() {
    if (!gridCreated_) return;
    DsrDestroy(&grid_);
    gridCreated_ = false;
}

const kavune::DsrFieldRecord* TBdjData::GridField(uint32_t columnId) {
    static rt::Proxy<kavune::s_DSR_FindFldId_> s_DSR_FindFldId_;
    if (!gridCreated_) return nullptr;
    return static_cast<const kavune::DsrFieldRecord*>(s_DSR_FindFldId_(&grid_, columnId));
}

bool TBdjData::AddColumn(int32_t& counter, const std::string& caption, bool noGrid, bool shown) {
    static rt::Proxy<kavune::s_DSR_AddFld_> s_DSR_AddFld_;
    ++counter;
    const std::string number = std::to_string(counter);
    auto& field = columnFields_.emplace_back(std::make_unique<LocFDSum>("Bdj_Sm" + number, kSumDecimals));
    TakeCurrency(currency_, *field);
    kavune::DsrFieldRecord record{};
    record.field = field->GetFD();
    rt::XStrCopy(record.caption, caption.c_str(), kavune::kDsrCaptionChars);
    rt::XStrCopy(record.title, caption.c_str(), kavune::kDsrCaptionChars);
    record.width = kColumnWidth;
    record.titleWidth = kColumnWidth;
    record.flags = shown ? kavune::kDsrFieldShown : kavune::kDsrFieldHidden;
    record.titleFlags = record.flags;
    record.column = nextColId_;
    record.counter = counter;
    record.titleHeight = kTitleHeight;
    if (noGrid || !shown) return true;
    if (s_DSR_AddFld_(&grid_, &record) == 0) return false;
    auto display = std::make_unique<BFldSum>("Bdj_SSm" + number, kSumDecimals);
    TakeCurrency(currency_, *display);
    displayFields_[nextColId_] = std::move(display);
    return true;
}

void TBdjData::RegisterPeriodColumn(int32_t kind, const TPeriod& period, int32_t source, uint8_t hideDeviation) {
    const uint16_t date = kind == kColumnBalance ? kEmptyDate : period.start.GetDateNum();
    RegisterColumn(date, kind);
    const uint32_t id = nextColId_ - 1;
    periods_[id] = period;
    ColumnTables& tables = ModuleColumnTables();
    tables.info[{id, source}] = {date, id, kind, source, hideDeviation};
    tables.ids[{date, kind, source}] = id;
    tables.sources[id] = source;
}

bool TBdjData::BuildPeriodColumns(MeroBFrame* frame, uint32_t gridControl, uint8_t showFact) {
    if (horizon_ == 0 || columnPeriod_ == 0 || columnPeriod_ > horizon_) return false;
    ReleaseGrid();
    grid_ = {};
    const bool noGrid = frame == nullptr || gridControl == 0;
    if (!noGrid) {
        // The window library finds the grid by its control; the frame does not fit the 32-bit argument.
        DsrCreate(&grid_, 1, 0, static_cast<int32_t>(gridControl), static_cast<int32_t>(kGridWindowId), kGridStyle, 0);
        gridCreated_ = true;
    }

    const TDateRec start = TDateRec::FromNum(startDate_);
    const PeriodLayout layout = LayOutPeriods(horizon_, columnPeriod_, startDate_);

    ColumnTables& tables = ModuleColumnTables();
    tables.info.clear();
    tables.ids.clear();

    const Words& words = UserWords();
    int32_t counter = 0;
    if (AddColumn(counter, words.balance, noGrid, true))
        RegisterPeriodColumn(kColumnBalance, TPeriod(start, layout.horizonEnd), kNoSource, 0);

    const std::vector<FactSource> sources = FactSources(CurrentBudgetStructure());
    for (const auto& [period, number] : layout.periods) {
        const std::string caption = PeriodCaption(columnPeriod_, number, period.start, period.end);
        if (AddColumn(counter, caption + words.plan, noGrid, true))
            RegisterPeriodColumn(kColumnPlan, period, kNoSource, 0);
        for (const FactSource& source : sources) {
            if (AddColumn(counter, caption + " " + source.name, noGrid, showFact != 0))
                RegisterPeriodColumn(kColumnFact, period, source.number, 0);
            if (AddColumn(counter, caption + words.deviation + source.name, noGrid,
                          showFact != 0 && source.hideDeviation == 0))
                RegisterPeriodColumn(kColumnDeviation, period, source.number, source.hideDeviation);
        }
    }

    const bool totalShown[] = {true, showFact != 0, showFact != 0};
    for (size_t i = 0; i < words.totals.size(); ++i)
        if (AddColumn(counter, words.totals[i], noGrid, totalShown[i])) ++nextColId_;
    return true;
}

TPeriod TBdjData::GetPeriodRange(uint32_t columnId) const {
    const auto found = periods_.find(columnId);
    return found != periods_.end() ? found->second : TPeriod();
}

uint32_t TBdjData::FindPeriodByDate(uint16_t date) const {
    for (const auto& [id, period] : periods_)
        if (id != kFirstColumnId && period.start.GetDateNum() == date) return id;
    return 0;
}

void TBdjData::CopySetup(const TBdjData& other) {
    startDate_ = other.startDate_;
    horizon_ = other.horizon_;
    columnPeriod_ = other.columnPeriod_;
    currency_ = other.currency_;
    nextColId_ = other.nextColId_;
    periods_ = other.periods_;
    first_.Assign(other.first_);
    first_.Clear();
}

}  // namespace velta::budget
