/*
 * Two export entries let a test drive the budget card editor without a real window. One turns a
 * period kind and a day number into the first and last day of a range. The other builds an
 * ObservedCard from a setup record, configures it through its setters, runs it and copies its
 * state into a result record. Part of that record is written during the run: the card's event
 * handler fills the list fields as the card closes. The setup and result records are shared by
 * reference, so both must outlive the card.
 */
#include "card_routines.h"

#include <string>

#include "card_editor.h"
#include "card_period.h"
#include "date_rec.h"
#include "obligation_tables.h"
#include "velta/abi/procs/maltorn.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::test_quilmar {

namespace {

namespace bdj = velta::budget;
namespace card = decl::test_quilmar_card;

// On 0 the range is left untouched, so a caller must test the answer before it reads the two day
// numbers.
int32_t CardPeriod(int32_t kind, uint16_t date, uint16_t* range) {
    bdj::TDateRec start, end;
    if (!bdj::CardPeriodRange(kind, date, start, end)) return 0;
    range[0] = start.GetDateNum();
    range[1] = end.GetDateNum();
    return 1;
}

// Day and month are not padded with zeros: 53755 gives "5.3.2024", not "05.03.2024".
std::string DateText(uint16_t number) {
    const bdj::TDateRec date = bdj::TDateRec::FromNum(number);
    return std::to_string(date.GetDay()) + "." + std::to_string(date.Month()) + "." + std::to_string(date.Year());
}

// The card as a window runs it, with the visa outline row fields the form would fill and the state of
// the consolidated budget's list kept as it closes.
class ObservedCard final : public bdj::CSelvanCEdt {
public:
    // MeroBFrame is a virtual base, so this most derived class has to initialise it itself. The
    // card works on the caller's number and addition buffers, which therefore must live as long as
    // the card.
    ObservedCard(const card::CardSetup& setup, char* number, char* addition, card::CardResult& out)
        : MeroBFrame(bdj::kCardForm, &rt::g_meroModule),
          CSelvanCEdt(setup.structure, setup.budget, number, addition, bdj::kCardForm, 0),
          setup_(setup),
          out_(out) {}

    // The order around the base handler matters. The row fields are set before the base handles
    // the row's style, and the list is kept before the base handles the closing. The list is
    // requested after the base has handled the showing, and that request's own answer is dropped.
    int OnEvent(int event, intptr_t argument) override {
        if (event == kEventRowStyle) {
            bdj::FldRef_SetLong(bdj::FldRef{&RowFlag()}, setup_.rowFlag);
            bdj::FldRef_SetLong(bdj::FldRef{&RowUser()}, setup_.rowUser);
        }
        if (event == kEventClosing) KeepList();
        const int answer = CSelvanCEdt::OnEvent(event, argument);
        if (event == kEventShown && setup_.requestList != 0) CSelvanCEdt::OnEvent(kListRequest, kConsolidatedControl);
        return answer;
    }

    // A field that is not a BFld is "local". For a BFld the registered name is compared with the
    // plain one: equal gives "run-time", different gives "unique".
    std::string DescribeVisaRowFields() {
        std::string text;
        for (bdj::FieldHolder* field : VisaRowFields()) {
            const auto* built = dynamic_cast<const bdj::BFld*>(field);
            const char* holder = built == nullptr                      ? "local"
                                 : built->FieldName() == field->Name() ? "run-time"
                                                                       : "unique";
            text += field->Name() + " " + std::to_string(field->Type()) + " " + std::to_string(field->Size()) + " " +
                    holder + ";";
        }
        return text;
    }

private:
    static constexpr int kListRequest = 10001;

    void KeepList() {
        TableDescr* rows = ConsolidatedList();
        // Set before the null check, so a list that was not prepared (-1) can be told from an
        // empty one (0).
        out_.listRows = -1;
        if (rows == nullptr) return;
        MeroFD* budget = obligations::FieldOf(*rows, "cBdjC_SvRcd");
        // The row the list stands on, read again.
        *static_cast<int32_t*>(budget->storage) = 0;
        // The storage was zeroed just before, so a load that writes nothing shows as 0 instead of
        // a value left from an earlier read. This has to come before the walk below, which moves
        // the list.
        rt::XLoadCurrent(rows);
        out_.listCurrent = *static_cast<const int32_t*>(budget->storage);
        out_.listRows = 0;
        rt::XTop(rows);
        // The walk goes on to the last row, but rows past kCardPlaces are not stored or counted: a
        // list of six gives listRows 4.
        while (rt::XNext(rows) != 0)
            if (out_.listRows < card::kCardPlaces)
                out_.listed[out_.listRows++] = *static_cast<const int32_t*>(budget->storage);
    }

    const card::CardSetup& setup_;
    card::CardResult& out_;
};

int32_t BudgetCardRun(const card::CardSetup* setup, card::CardResult* out) {
    static rt::Proxy<decl::maltorn::s_GetSrvDateTime_> s_GetSrvDateTime_;
    // Declared ahead of the editor, so the buffers are destroyed after the card that points to
    // them.
    char number[TextBytes(bdj::CSelvanCEdt::kNumberChars)] = {};
    char addition[TextBytes(bdj::CSelvanCEdt::kAdditionChars)] = {};
    rt::XStrCopy(number, setup->number, sizeof number);
    ObservedCard editor(*setup, number, addition, *out);
    // Described before the run: the row fields already exist once the card is constructed.
    rt::XStrCopy(out->visaRowFields, editor.DescribeVisaRowFields().c_str(), sizeof out->visaRowFields);
    editor.SetPerTyp(setup->periodKind);
    bdj::RcvPlaceMap places;
    // placeCount must not exceed kCardPlaces, the size of the setup's arrays. A receiver named
    // twice keeps its last place and item.
    for (int n = 0; n < setup->placeCount; ++n) places[setup->receivers[n]] = {setup->places[n], setup->items[n]};
    editor.SetRcvPlaces(places);
    // A level per receiver, in the setup's order.
    bdj::RcvLevels levels;
    // Levels count from 1, so the receiver at index 0 becomes level 1.
    for (int n = 0; n < setup->placeCount; ++n)
        levels.push_back({static_cast<uint8_t>(n + 1), {static_cast<uint16_t>(setup->receivers[n]), "Рівень"}});
    editor.SetRcvLevels(levels);
    editor.SetStrTmpl(setup->structureTemplate);
    editor.SetBdjRcd(setup->structure);
    editor.SetJournal(setup->journalCode, 1);
    editor.SetCvBdj(setup->consolidated);
    editor.SetCnBdj(setup->controlBudget);
    if (setup->lockPeriod != 0) editor.LockPeriod();
    if (setup->visaPageFirst != 0) editor.ShowVisaPageFirst();
    const int32_t end = editor.Run(1);
    rt::XStrCopy(out->number, number, sizeof out->number);
    rt::XStrCopy(out->periodDate, DateText(editor.GetPerDate()).c_str(), sizeof out->periodDate);
    // Taken after the run and in the same form as the card's period date, so a test can compare
    // the two texts without knowing today's date.
    rt::XStrCopy(out->serverDate, DateText(s_GetSrvDateTime_(0)).c_str(), sizeof out->serverDate);
    out->consolidated = editor.GetCvBdj();
    out->controlBudget = editor.GetCnBdj();
    editor.GetRcvPlaces(places);
    // Looking each item up by receiver restores the setup's order, whatever order the map keeps.
    for (int n = 0; n < setup->placeCount; ++n) out->items[n] = places[setup->receivers[n]].analytic;
    return end;
}

}  // namespace

// kCardExportCount has to grow with this list: one initialiser too many does not compile, one too
// few leaves an empty entry at the end.
std::array<ExportEntry, kCardExportCount> CardExports() {
    return {
        ExportOf<card::f_CardPeriod_>(CardPeriod),
        ExportOf<card::f_BudgetCardRun_>(BudgetCardRun),
    };
}

}  // namespace velta::test_quilmar
