/*
 * Works out, from a few facts about a document, which header controls and grids are enabled and
 * shown and what becomes of the basis combo. A fresh States starts with everything unset;
 * UobHeaderStatesOf then writes to it in steps, and the last write to a control wins. Nothing here
 * touches the form: the result is returned by value for the caller to apply.
 */
#include "header_rules.h"

#include <algorithm>

namespace velta::savrel {
namespace {

constexpr uint32_t kGrids[] = {0x9000001, 0x9000002, 0x9000003};

class States {
public:
    States() {
        // This list must have exactly as many entries as the result's array, 13: a longer one
        // would write past its end, a shorter one would leave entries uninitialised.
        constexpr uint32_t kControls[] = {kBasisTypeControl,
                                          kBasisControl,
                                          kBasisDateControl,
                                          kCounterpartyShortControl,
                                          kBasisSumControl,
                                          kOtherControl,
                                          kCounterpartyControl,
                                          kValidToControl,
                                          kSubjectControl,
                                          kProcurementCodeControl,
                                          kGrids[0],
                                          kGrids[1],
                                          kGrids[2]};
        size_t i = 0;
        for (uint32_t control : kControls) states_.controls[i++] = {control, -1, -1};
        states_.basisCombo = BasisCombo::kUntouched;
    }
    void Enable(uint32_t control, bool on) { Find(control).enabled = on ? 1 : 0; }
    void Show(uint32_t control, bool on) { Find(control).shown = on ? 1 : 0; }
    void Combo(BasisCombo combo) { states_.basisCombo = combo; }
    UobHeaderStates Result() const { return states_; }

private:
    UobControlState& Find(uint32_t control) {
        // The search result is dereferenced without a test for the end, so a control passed to
        // Enable or Show must be in kControls.
        return *std::find_if(states_.controls.begin(), states_.controls.end(),
                             [control](const UobControlState& s) { return s.control == control; });
    }
    UobHeaderStates states_;
};

}  // namespace

// The steps run in the order the form has always set them: later steps override earlier ones.
UobHeaderStates UobHeaderStatesOf(const UobHeaderFacts& f) {
    const bool e = f.editable;
    const bool s = f.savedOnce;
    const bool noType = f.type == 0;
    States states;
    states.Enable(kBasisTypeControl, e);
    states.Enable(kCounterpartyControl, e || (noType && s));
    for (uint32_t control : {kValidToControl, kOtherControl, kSubjectControl}) states.Enable(control, e || s);
    states.Enable(kProcurementCodeControl, e || (s && f.procurement));
    states.Enable(kBasisSumControl, e);
    // Without a type the basis document is typed in, not chosen from the combo.
    const bool typed = noType && e;
    if (!e) {
        states.Enable(kBasisControl, noType && s);
    } else {
        states.Enable(kBasisControl, true);
        states.Combo(typed ? BasisCombo::kEmptied : BasisCombo::kFilled);
        states.Show(kBasisControl, typed);
        states.Enable(kCounterpartyControl, typed);
    }
    constexpr uint32_t kBasisDetails[] = {kCounterpartyControl, kValidToControl, kOtherControl, kSubjectControl,
                                          kBasisSumControl};
    if (e) {
        states.Show(kBasisTypeControl, !f.hasBasis);
        for (uint32_t control : kBasisDetails) states.Show(control, f.hasBasis);
        if (!f.hasBasis) states.Enable(kProcurementCodeControl, false);
        // This is only ever set to shown; otherwise the value stays -1 and the control keeps the
        // visibility it had.
        if (f.hasBasis && f.procurement) states.Show(kProcurementCodeControl, true);
        for (uint32_t grid : kGrids) states.Enable(grid, f.hasBasis);
    }
    // With a type set, the date is open only before the first save and while there are no lines:
    // type 3, unsaved, with one line gives false.
    states.Enable(kBasisDateControl, (noType && s) || (!s && f.noLines) || typed);
    if (s) {
        for (uint32_t control : {kValidToControl, kOtherControl, kSubjectControl}) states.Enable(control, true);
        // This overrides the steps above: an editable, saved document without a basis but with
        // procurement had the code switched off and gets it back here, while one without
        // procurement loses it.
        states.Enable(kProcurementCodeControl, f.procurement);
        if (noType)
            for (uint32_t control : {kBasisControl, kCounterpartyControl, kBasisDateControl})
                states.Enable(control, true);
    }
    if (e) {
        states.Enable(kCounterpartyControl, true);
        states.Enable(kCounterpartyShortControl, true);
    }
    return states.Result();
}

}  // namespace velta::savrel
