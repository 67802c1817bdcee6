// The card editor's two budget pickers: the control budget among a structure's budgets of one journal
// whose period covers the card's dates (with the structure selector), and the consolidated budget
// among a structure's budgets covering them (without). They run outside the register's task context,
// so the commands that would leave the picker or change the user's register state do nothing.
#pragma once

#include <cstdint>

#include "date_rec.h"
#include "register_window.h"

namespace velta::budget {

class CSelvanCCntrWindow : public CSelvanCWindow {
public:
    CSelvanCCntrWindow(int32_t structure, int16_t journal, const TDateRec& from, const TDateRec& to, const char* form);

    int OnEvent(int event, intptr_t argument) override;
    bool Select() override;
    int32_t GetPickedBdj() const { return chosen_; }

protected:
    // Commands the card editor's pickers leave alone, and the choice on Enter; -1 for others.
    int PickerEvent(int event, intptr_t argument);
    // The module variables the grid statements read: structure, dates and (with one) journal.
    void SetRange(bool withJournal);

    int32_t structure_;
    int16_t journal_;
    TDateRec from_;
    TDateRec to_;
    int32_t chosen_ = 0;
};

class CSelvanCDictWindow final : public CSelvanCCntrWindow {
public:
    CSelvanCDictWindow(int32_t structure, const TDateRec& from, const TDateRec& to, const char* form);

    int OnEvent(int event, intptr_t argument) override;
    // No structure selector to bind.
    void BindFields() override {}
};

}  // namespace velta::budget
