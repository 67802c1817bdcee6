// The budget grid's total line: each shown column's display field in it, and the column captions.
#include <string>

#include "budget_data.h"
#include "velta/widgets.h"
#include "velta/window_helpers.h"

namespace velta::budget {

namespace {

constexpr int kShowColumn = 1;
constexpr char kCaptionMark[] = "XX";

}  // namespace

void TBdjData::BindColumnFields(MeroBFrame* frame, uint32_t gridControl) {
    for (uint32_t id = kFirstColumnId; id < ColIdEnd(); ++id) {
        const auto display = displayFields_.find(id);
        if (display == displayFields_.end()) continue;
        rt::SetFrameColumnValue(frame, gridControl, id, display->second->GetFD());
        rt::WidgetIfC_ShowColumn(Widget(frame, gridControl), id, kShowColumn);
        const decl::kavune::DsrFieldRecord* record = GridField(id);
        Widget(frame, id).SetText(std::string(record != nullptr ? record->title : "") + kCaptionMark);
    }
}

}  // namespace velta::budget
