// A tree level read from its analytics reference. The query worker holds the statement's fields and
// chooses the plain statement or, when the user has access objects of the opening's type, the one
// limited to the granted elements; the loader runs it and collects every row into the level.
#pragma once

#include <cstdint>

#include "field_holders.h"
#include "level_records.h"
#include "velta/query.h"

namespace velta::budget {

// The window's opening, which picks the access type of a level.
enum class ViewMode : int32_t { kReadOnly = 1, kNormal = 2 };

class CDefaultWorker {
public:
    CDefaultWorker(uint16_t kind, uint32_t structure, ViewMode mode);

    // Binds the result fields (and the user and firm for a limited level) and prepares the statement
    // "CDefaultWorker"; false for a kind without a reference or a statement the server refuses.
    bool Prepare(rt::TElementaryQuery& query);
    // The row the fields hold after a fetch.
    LevelRow Row();

private:
    uint16_t kind_;
    uint32_t structure_;
    ViewMode mode_;
    LocFDByte type_{"pTyp"};
    LocFDSum rcd_{"pRcd", 0};
    LocFDSum own_{"pOwn", 0};
    LocFDByte elementKind_{"pBDK"};
    LocFDStr code_{"pCd", 200};
    LocFDStr name_{"pNm", 200};
    LocFDLong user_{"pUsr"};
    LocFDLong firm_{"pFrm"};
};

// Appends every row of the kind's reference to the level; false when the statement cannot be
// prepared or run, or the reference (as far as the user may see it) is empty.
bool LoadTreeLevel(LevelRecords& level, uint16_t kind, uint32_t structure, ViewMode mode);

}  // namespace velta::budget
