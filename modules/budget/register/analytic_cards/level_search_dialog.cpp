/*
 * Runs the search form and keeps the list of levels it offers in a temporary table. The bind event
 * ties the text fields to their controls and fills the table from the receivers given to the
 * constructor; choosing from the dictionary reads the rows back, shows them in a combo box and
 * keeps a copy of the picked one. The table is one static object shared by all dialogs, so binding
 * another dialog replaces its rows. The release event closes it, while the chosen row stays
 * readable in the dialog.
 */
#include "level_search_dialog.h"

#include <cstdio>
#include <utility>

#include "velta/abi/procs/kavune.h"
#include "velta/controls.h"
#include "velta/fields.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/tables.h"

namespace velta::budget::analytic_cards {
namespace {

constexpr uint32_t kWorkBaseMode = 2;
constexpr int kChooseFromDictionary = 317;
constexpr size_t kLevelNameChars = 50;

// The level list's work base, made when the dialog first binds and kept until it is released.
struct LevelRowsBase {
    uint8_t row = 0;
    int16_t kind = 0;
    char name[TextBytes(kLevelNameChars)] = {};
    MeroFD fields[3] = {};
    FieldList<3> list{};  // the table keeps the list, not a copy
    TableDescr* table = nullptr;

    // The descriptors point at this object's own row, kind and name: Insert sets these before it
    // stores a record, and reading a record overwrites them.
    LevelRowsBase() {
        rt::XInitFD(&fields[0], &row, kTypeByteNumber, 0, 0, "AnlSeek_Row", nullptr);
        rt::XInitFD(&fields[1], &kind, kTypeShort, 0, 0, "AnlSeek_Kind", nullptr);
        rt::XInitFD(&fields[2], name, kTypeText, kLevelNameChars, 0, "AnlSeek_Lvl", nullptr);
        list = FieldsOf(fields);
    }
    ~LevelRowsBase() { Close(); }
    // A copy's descriptors would still point into the first object, and both would free the same
    // table.
    LevelRowsBase(const LevelRowsBase&) = delete;
    LevelRowsBase& operator=(const LevelRowsBase&) = delete;

    bool Open() {
        // A table left from an earlier bind goes first, so its rows never mix with the new ones.
        Close();
        table = rt::DmCreateTable(kTableTemporary, kLevelRowsBase, list, nullptr);
        if (table != nullptr && rt::XCreate(table, kWorkBaseMode) != 0) return true;
        Close();
        return false;
    }
    bool Insert(uint8_t number, uint16_t levelKind, const std::string& levelName) {
        row = number;
        // The field is a signed short: kind 40000 is stored as -25536, and LevelSearchRows casts
        // it back to 40000.
        kind = static_cast<int16_t>(levelKind);
        // A name longer than the buffer is cut and still ends in a zero.
        std::snprintf(name, sizeof name, "%s", levelName.c_str());
        return rt::XInsert(table) != 0;
    }
    void Close() {
        // The pointer is cleared after the release, so the release event, the next Open and the
        // destructor can each call this in any order.
        if (table == nullptr) return;
        rt::XClose(table);
        rt::DmFreeBase(table);
        table = nullptr;
    }
};

LevelRowsBase& Rows() {
    static LevelRowsBase rows;
    return rows;
}

}  // namespace

AnlSeek::AnlSeek(std::vector<TAnlRcvEntry> levels)
    : MeroBFrame(kLevelSearchForm, &rt::g_meroModule), levels_(std::move(levels)) {}

int AnlSeek::BuildLevelRows() {
    LevelRowsBase& rows = Rows();
    if (!rows.Open()) return 1;
    rows.Insert(0, 0, kAllLevels);
    uint8_t number = 0;
    // The row number is the receiver's place in the list counted from 1, not its level field; 0 is
    // taken by the row for all levels.
    for (const TAnlRcvEntry& level : levels_) rows.Insert(++number, level.kind, level.name);
    rt::XTop(rows.table);
    rt::XNext(rows.table);
    return 0;
}

void AnlSeek::ChooseLevel() {
    const std::vector<LevelRow> rows = LevelSearchRows();
    std::vector<const char*> items;
    // These pointers lead into the names in rows, which must stay unchanged until the box returns.
    for (const LevelRow& row : rows) items.push_back(row.name.c_str());
    static rt::Proxy<decl::kavune::s_Cmb_CCBox_> s_Cmb_CCBox_;
    const int picked = s_Cmb_CCBox_(kLevelControl, items.data(), static_cast<int>(items.size()), 0);
    // An answer outside the list leaves the earlier choice and its text as they were.
    if (picked >= 0 && static_cast<size_t>(picked) < rows.size()) {
        chosen_ = rows[static_cast<size_t>(picked)];
        level_.SetStr(chosen_.name.c_str());
    }
    rt::XRedrawCtl(this, kLevelControl);
}

void AnlSeek::ClearAndRedraw(LocFDStr& field, uint32_t control) {
    field.SetStr("");
    rt::XRedrawCtl(this, control);
}

int AnlSeek::OnEvent(int event, intptr_t /*argument*/) {
    switch (event) {
        case kEventBind:
            if (rt::g_meroWindow != nullptr) {
                rt::g_meroWindow->BindControl(this, kCodeControl, code_.GetFD());
                rt::g_meroWindow->BindControl(this, kNameControl, name_.GetFD());
                rt::g_meroWindow->BindControl(this, kLevelControl, level_.GetFD());
                rt::g_meroWindow->BindControl(this, kFoundControl, found_.GetFD());
            }
            for (LocFDStr* field : {&code_, &name_, &level_, &found_}) field->SetStr("");
            return BuildLevelRows();
        case kChooseFromDictionary:
            ChooseLevel();
            return 0;
        case kEventEditRequest:
            // Emptying the other text as soon as one is edited is what keeps a code and a name
            // from being filled together.
            if (rt::XFocusCtl() == kCodeControl) ClearAndRedraw(name_, kNameControl);
            if (rt::XFocusCtl() == kNameControl) ClearAndRedraw(code_, kCodeControl);
            return 0;
        case kEventEnter: {
            const uint32_t focus = rt::XFocusCtl();
            // Enter counts only in the two search texts. The typed input is accepted before the
            // form is asked whether it can close, and a zero answer lets it end.
            if ((focus == kCodeControl || focus == kNameControl) && rt::XAcceptInput(this) != 0 &&
                rt::XCanClose(this, kEventOk) == 0)
                rt::XEndForm(kEventEnter);
            return 0;
        }
        case kEventOk:
        case kEventCancel:
            rt::XEndForm(event);
            return 0;
        case kEventRelease:
            CloseLevelSearchRows();
            return 0;
        default:
            return 0;
    }
}

int AnlSeek::Run() {
    // The form uses the callback while it runs, so it must live until XRunFormEx returns.
    const CFormCallback callback(this);
    return rt::XRunFormEx(this, &callback, &rt::g_meroModule);
}

std::vector<LevelRow> LevelSearchRows() {
    LevelRowsBase& rows = Rows();
    std::vector<LevelRow> list;
    if (rows.table == nullptr) return list;
    // Reading moves the table's place, so the place is kept here and put back after the last row.
    const int64_t place = rt::XBookmark(rows.table);
    rt::XTop(rows.table);
    while (rt::XNext(rows.table) != 0) list.push_back({rows.row, static_cast<uint16_t>(rows.kind), rows.name});
    rt::XGotoBookmark(rows.table, place);
    return list;
}

void CloseLevelSearchRows() { Rows().Close(); }

}  // namespace velta::budget::analytic_cards
