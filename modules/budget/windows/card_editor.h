// The budget card editor, as far as the budget windows need it: the header values they hand it (number,
// addition, template budget, responsibility centre, controlling budget), the structure's receivers and
// their places; the user edits the header values and accepts or cancels.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "field_holders.h"
#include "rcv_item.h"
#include "velta/abi/forms.h"

namespace velta::budget {

constexpr char kCardEditorForm[] = "FIN\\wSelvanCEdt";

// A receiver's place on the card and its analytic record.
struct RcvPlace {
    int32_t place;
    int32_t analytic;
};
using RcvPlaceMap = std::map<int32_t, RcvPlace>;

class CSelvanCEdt final : public MeroBFrame {
public:
    static constexpr uint32_t kNumberControl = 0x6000001;
    static constexpr uint32_t kAdditionControl = 0x6000002;
    static constexpr uint32_t kCentreControl = 0x6000003;
    static constexpr uint32_t kTemplateControl = 0x6000004;
    static constexpr uint32_t kControllerControl = 0x6000005;

    // Number and addition are the caller's texts, edited in place when the user accepts.
    CSelvanCEdt(int32_t structure, int32_t budget, std::string& number, std::string& addition, const char* form,
                int32_t flag);
    CSelvanCEdt(const CSelvanCEdt&) = delete;
    CSelvanCEdt& operator=(const CSelvanCEdt&) = delete;

    int OnEvent(int event, intptr_t argument) override;

    // The structure's main period type: 102 gives 10, 103 20, 104 30, any other 0.
    void SetPerTyp(int32_t mainPeriodType);
    // Takes a copy of the map; the place count is the number of receivers with a place.
    void SetRcvPlaces(const RcvPlaceMap& places) {
        placeCount_ = 0;
        for (const auto& [receiver, place] : places)
            if (place.place != 0) ++placeCount_;
        places_ = places;
    }
    void SetRcvLevels(const RcvLevels& levels) { levels_ = levels; }
    void SetStrTmpl(int32_t structureTemplate) { structureTemplate_ = structureTemplate; }
    void SetTmpl(int32_t templateBudget);
    void SetEdtFlag(int16_t centre);
    void SetBdjRcd(int32_t structure) { structure_ = structure; }
    void SetBudget(int32_t budget) { budget_ = budget; }
    void SetCnBdj(int32_t controller);
    void SetWindowCall() { windowCall_ = 1; }
    // The user sees the values and may not change them.
    void SetReadOnly() { readOnly_ = true; }
    // Runs the form; 60417 when the user accepted, the texts then as the user left them.
    int Run(int mode);

    int32_t PlaceCount() const { return placeCount_; }
    const RcvPlaceMap& RcvPlaces() const { return places_; }
    int32_t PeriodKind() const { return periodKind_; }
    int32_t GetCvBdj();
    int16_t GetEdtFlag();
    int32_t GetCnBdj();

private:
    int Bind();

    int32_t structure_;
    int32_t budget_;
    std::string& numberText_;
    std::string& additionText_;
    int32_t periodKind_ = 0;
    int32_t placeCount_ = 0;
    RcvPlaceMap places_;
    RcvLevels levels_;
    int32_t structureTemplate_ = 0;
    uint8_t windowCall_ = 0;
    bool readOnly_ = false;
    LocFDStr number_{"sCEdtNmr", 255};
    LocFDStr addition_{"sCEdtAdd", 255};
    LocFDShort centre_{"sCEdtCO"};
    LocFDLong template_{"sCEdtTmpl"};
    LocFDLong controller_{"sCEdtCntr"};
};

}  // namespace velta::budget
