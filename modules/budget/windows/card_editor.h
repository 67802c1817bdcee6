// The budget card editor, as far as it is built: the places of the structure's receivers that the
// full-budget and plan/fact windows hand it before they run it.
#pragma once

#include <cstdint>
#include <map>

namespace velta::budget {

// A receiver's place on the card and its analytic record.
struct RcvPlace {
    int32_t place;
    int32_t analytic;
};
using RcvPlaceMap = std::map<int32_t, RcvPlace>;

class CSelvanCEdt {
public:
    // Takes a copy of the map; the place count is the number of receivers with a place.
    void SetRcvPlaces(const RcvPlaceMap& places) {
        placeCount_ = 0;
        for (const auto& [receiver, place] : places)
            if (place.place != 0) ++placeCount_;
        places_ = places;
    }
    int32_t PlaceCount() const { return placeCount_; }
    const RcvPlaceMap& RcvPlaces() const { return places_; }

private:
    int32_t placeCount_ = 0;
    RcvPlaceMap places_;
};

}  // namespace velta::budget
