#include "register_routines.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "date_rec.h"
#include "form_runs.h"
#include "full_bdj.h"
#include "item_editor.h"
#include "postings_view.h"
#include "report_engine.h"
#include "status_dialog.h"
#include "velta/module.h"
#include "velta/tables.h"
#include "visa_routines.h"

namespace velta::test_quilmar {

namespace {

namespace bdj = velta::budget;
namespace test_quilmar_register = decl::test_quilmar_register;

void CopyText(char* out, size_t size, const char* text) {
    std::strncpy(out, text, size - 1);
    out[size - 1] = '\0';
}

int32_t DateCopy(uint16_t number, int32_t days, test_quilmar_register::DateCopyView* out) {
    bdj::TDateRec first = bdj::TDateRec::FromNum(number);
    first.FormatLong(0);
    bdj::TDateRec copy(first);
    CopyText(out->copyText, sizeof out->copyText, copy.Text().c_str());
    CopyText(out->copyMonth, sizeof out->copyMonth, copy.LastMonthName());
    copy.AddDays(days);
    out->copyNumber = copy.GetDateNum();
    CopyText(out->firstText, sizeof out->firstText, first.Text().c_str());
    return 1;
}

// A frame whose form closes on OK and Esc by itself.
class PlainFrame final : public MeroBFrame {
public:
    explicit PlainFrame(const char* form) : MeroBFrame(form, &rt::g_meroModule) {}
    int OnEvent(int event, intptr_t /*argument*/) override {
        if (event == kEventOk || event == kEventEsc)
            bdj::IMeroWindow_EndFrame(this, event == kEventOk ? kEventOk : kEventCancel);
        return 0;
    }
};

int32_t RunByMode(const char* form, int32_t mode, int32_t withFrame) {
    if (withFrame == 0) return bdj::XRunFormEx(nullptr, &rt::g_meroModule);
    PlainFrame frame(form);
    return bdj::XRunFormByMode(&frame, mode);
}

int32_t FullBdjLifetime(int32_t windows, int32_t* livingWhile) {
    {
        std::vector<std::unique_ptr<bdj::CFullBdj>> made;
        for (int32_t i = 0; i < windows; ++i) made.push_back(std::make_unique<bdj::CFullBdj>(0, 0, "FIN\\wSelvanCObj"));
        const bdj::CBldBdjTreeAndCrc32 importBuilder;
        *livingWhile = bdj::LivingTreeBuilders();
    }
    return bdj::LivingTreeBuilders();
}

int32_t ViewModeReadOnly(int32_t readOnlyFirst, int32_t mode) {
    bdj::CFullBdj window(0, 0, "FIN\\wSelvanCObj");
    if (readOnlyFirst != 0) window.SetReadOnly();
    window.SetViewMode(static_cast<bdj::ViewMode>(mode));
    return window.IsReadOnly() ? 1 : 0;
}

int32_t StatusDialog(uint8_t* status, int32_t mode) {
    bdj::CSelvanCStatWindow dialog(status, bdj::kStatusDialogForm);
    return bdj::XRunFormByMode(&dialog, mode);
}

void Fill(bdj::TAnlStrMap& map, const test_quilmar_register::ItemLevel* levels, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        bdj::TAnlStrItem& item = map[levels[i].level];
        item.Init(levels[i].kind, levels[i].item, 0, levels[i].name, levels[i].extra);
        item.editable = levels[i].editable;
    }
}

int32_t ItemEditor(const test_quilmar_register::ItemLevel* preset, int32_t presetCount,
                   const test_quilmar_register::ItemLevel* given, int32_t givenCount, int32_t mode, int32_t anyLevel,
                   test_quilmar_register::ItemLevel* out, int32_t* count) {
    bdj::CXAnlEdt editor(kFirstGridControl, bdj::kItemEditorForm);
    editor.SetInitText(bdj::kAnalyticFilterCaption);
    editor.SetAnyLevel(static_cast<uint8_t>(anyLevel));
    Fill(editor.Items(), preset, presetCount);
    bdj::TAnlStrMap map;
    Fill(map, given, givenCount);
    const int answer = editor.SetItems(map, mode);
    *count = 0;
    for (const auto& [level, item] : map) {
        if (*count == 8) break;
        test_quilmar_register::ItemLevel& shown = out[(*count)++];
        shown = {level, item.analyticKind, item.low, item.editable, item.extra, {}};
        CopyText(shown.name, sizeof shown.name, item.name.c_str());
    }
    return answer;
}

void WriteOut(const std::string& text, char* out, uint32_t size) { CopyText(out, size, text.c_str()); }

int32_t PostingLists(const int32_t* bookmarks, int32_t n, uint32_t serverType, char* out, uint32_t size) {
    const bdj::PostingBookmarks postings(bookmarks, bookmarks + n);
    std::string text;
    for (const std::string& list : bdj::PostingBookmarkLists(postings, serverType)) {
        const size_t count = static_cast<size_t>(std::count(list.begin(), list.end(), ',')) + 1;
        text += (text.empty() ? "" : "; ") + std::to_string(count) + " " + list.substr(0, list.find(',')) + ".." +
                list.substr(list.rfind(',') + 1);
    }
    WriteOut(text, out, size);
    return 1;
}

std::string ShownRow(TableDescr* shown) {
    const auto text = [shown](int column) {
        return std::string(static_cast<const char*>(shown->fields[column]->storage));
    };
    int32_t bookmark = 0;
    int64_t sum = 0;
    std::memcpy(&bookmark, shown->fields[0]->storage, sizeof bookmark);
    std::memcpy(&sum, shown->fields[7]->storage, sizeof sum);
    return std::to_string(bookmark) + " " + std::to_string(sum) + " " + text(14) + " " + text(15) + " " + text(16) +
           " " + text(13) + "\n";
}

int32_t PostingsView(int32_t budget, const int32_t* bookmarks, int32_t n, char* out, uint32_t size) {
    const bdj::PostingBookmarks postings(bookmarks, bookmarks + n);
    bdj::CSelvanCPrwView view(budget, &postings);
    view.OnEvent(kEventOpened, 0);
    view.OnEvent(bdj::CSelvanCPrwView::kFill, 0);
    std::string text = "filled " + std::to_string(view.Shown() != nullptr ? 1 : 0) + " decimals " +
                       std::to_string(view.SumDecimals()) + "\n";
    if (view.Shown() != nullptr) {
        rt::XTop(view.Shown());
        while (rt::XNext(view.Shown()) != 0) text += ShownRow(view.Shown());
    }
    view.OnEvent(kEventClosing, 0);
    text += "closed decimals " + std::to_string(view.SumDecimals());
    WriteOut(text, out, size);
    return 1;
}

int32_t PostingsForm(int32_t budget, const int32_t* bookmarks, int32_t n, char* out, uint32_t size) {
    const bdj::PostingBookmarks postings(bookmarks, bookmarks + n);
    bdj::CSelvanCPrwView view(budget, &postings);
    const int32_t end = bdj::XRunFormEx(&view, &rt::g_meroModule);
    std::string text;
    if (view.Shown() != nullptr) {
        rt::XTop(view.Shown());
        while (rt::XNext(view.Shown()) != 0) {
            view.OnEvent(kEventRowStyle, 0);
            int32_t bookmark = 0;
            std::memcpy(&bookmark, view.Shown()->fields[0]->storage, sizeof bookmark);
            text += std::to_string(bookmark) + " dt=" + view.DebitAnalytics() + " kt=" + view.CreditAnalytics() + "\n";
        }
    }
    WriteOut(text, out, size);
    return end;
}

}  // namespace

std::array<ExportEntry, kRegisterExportCount> RegisterExports() {
    return {
        ExportOf<test_quilmar_register::f_DateCopy_>(DateCopy),
        ExportOf<test_quilmar_register::f_RunByMode_>(RunByMode),
        ExportOf<test_quilmar_register::f_FullBdjLifetime_>(FullBdjLifetime),
        ExportOf<test_quilmar_register::f_ViewModeReadOnly_>(ViewModeReadOnly),
        ExportOf<test_quilmar_register::f_StatusDialog_>(StatusDialog),
        ExportOf<test_quilmar_register::f_ItemEditor_>(ItemEditor),
        ExportOf<test_quilmar_register::f_PostingLists_>(PostingLists),
        ExportOf<test_quilmar_register::f_PostingsView_>(PostingsView),
        ExportOf<test_quilmar_register::f_PostingsForm_>(PostingsForm),
        ExportOf<test_quilmar_register::f_VisaPage_>(VisaPage),
        ExportOf<test_quilmar_register::f_VisaChain_>(VisaChain),
        ExportOf<test_quilmar_register::f_OpenVisaPage_>(OpenVisaPage),
    };
}

}  // namespace velta::test_quilmar
