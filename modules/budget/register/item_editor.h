// The analytic item editor: one grid row per level of an analytic structure with the item chosen for
// it; OK is enabled only while every level has an item. It runs as a dialog of its own ("FIN\wXAnlEdt",
// the full-budget window's analytic filter) or as a part of the budget card editor, which then builds
// the frame.
#pragma once

#include <cstdint>
#include <string>

#include "anl_items.h"
#include "velta/abi/forms.h"

namespace velta::budget {

constexpr char kItemEditorForm[] = "FIN\\wXAnlEdt";
constexpr char kAnalyticFilterCaption[] = "Фильтр аналитики";

class CXAnlEdt : public virtual MeroBFrame {
public:
    static constexpr uint32_t kLevelControl = 0x6000001;
    static constexpr uint32_t kCodeControl = 0x6000002;
    static constexpr uint32_t kNameControl = 0x6000003;
    // Modes: 1 shows markers where an item cannot be read and hides the grid, 2 the plain editor.
    static constexpr int32_t kMarkerMode = 1;
    static constexpr int32_t kEditMode = 2;
    // What SetItems answers besides HasEmptyLevel.
    static constexpr int kCancelled = 2;

    CXAnlEdt(uint32_t grid, const char* form);
    ~CXAnlEdt();
    CXAnlEdt(const CXAnlEdt&) = delete;
    CXAnlEdt& operator=(const CXAnlEdt&) = delete;

    int OnEvent(int event, intptr_t argument) override;

    void SetInitText(const char* text) { caption_ = text ? text : ""; }
    // Adds the caller's levels that the editor lacks (a level it has keeps its item) and runs the form:
    // 2 when it was not accepted, the caller's map unchanged; else the caller's map becomes the editor's
    // and the answer is HasEmptyLevel.
    int SetItems(TAnlStrMap& items, int32_t mode);
    int HasEmptyLevel() const;
    void SetAnyLevel(uint8_t flag) { anyLevel_ = flag; }
    TAnlStrMap& Items() { return items_; }
    // Enables the OK command exactly when every row of the work base has an item (or, with any level
    // sufficing, when one has).
    void UpdateOkState();

private:
    int Bind();
    void Open();
    TAnlStrItem* CurrentItem();

    TAnlStrMap items_;
    uint32_t grid_;
    int32_t mode_ = kEditMode;
    std::string caption_;
    uint8_t anyLevel_ = 0;
    bool okEnabled_ = false;
};

}  // namespace velta::budget
