// The header both budget windows show above their grid: the budget's number and addition, its journal,
// its responsibility centre and the period text, each bound to its control of the form, and the code
// and name of the line the cursor stands on.
#pragma once

#include <cstdint>
#include <string>

#include "budget_header.h"
#include "field_holders.h"
#include "velta/abi/platform.h"

namespace velta::budget {

// The control of the period text, a combo the full-budget window attaches its period procedure to.
constexpr uint32_t kPeriodCombo = 0x600000a;

class WindowHeader {
public:
    // Binds the period text to the period combo and the other texts to their controls (60500).
    void Bind(MeroBFrame* frame);
    // A saved budget's number, addition and journal from its header cache, a new one's journal by
    // look-up; then the responsibility centre: the saved budget's, else `centre`.
    void Fill(TBdjHdr& header, int16_t journal, int16_t centre);
    // The header card's result: number, addition and the centre (its code read at the card's width),
    // each control redrawn.
    void TakeOverCard(MeroBFrame* frame, const char* number, const char* addition, int16_t centre);
    void SetNumberAndAddition(const char* number, const char* addition);
    void SetNumber(const char* number) { number_.SetStr(number); }

    std::string Number() const { return number_.ValueStr(); }
    std::string Addition() const { return addition_.ValueStr(); }
    std::string JournalCode() const { return journalCode_.ValueStr(); }
    std::string JournalName() const { return journalName_.ValueStr(); }
    std::string CentreCode() const { return centreCode_.ValueStr(); }
    std::string CentreName() const { return centreName_.ValueStr(); }
    // The holders the outline fills with the current line's code and name.
    FieldHolder& LineCode() { return lineCode_; }
    FieldHolder& LineName() { return lineName_; }

private:
    BFldStrUniq lineCode_{"WndCd", 150};
    BFldStrUniq lineName_{"WndNm", 150};
    BFldStrUniq number_{"m_FrmBdjNum", 50};
    BFldStrUniq journalCode_{"m_FrmJrCd", 50};
    BFldStrUniq journalName_{"m_FrmJrNm", 50};
    BFldStrUniq addition_{"m_FrmAdd", 255};
    BFldStrUniq periodText_{"sBdjCPerSt", 50};
    BFldStrUniq centreCode_{"m_FrmCOCd", 50};
    BFldStrUniq centreName_{"m_FrmCONm", 50};
};

}  // namespace velta::budget
