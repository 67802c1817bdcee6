#include "full_bdj.h"

#include "plan_commit.h"
#include "velta/module.h"

namespace velta::budget {

CFullBdj::CFullBdj(int32_t budget, int32_t structure, const char* form)
    : MeroBFrame(form, &rt::g_meroModule), structure_(structure), header_(budget, structure), budget_(budget) {}

CFullBdj::~CFullBdj() {
    if (dataLoaded_) {
        data_.ReleaseGrid();
        dataLoaded_ = false;
    }
}

void CFullBdj::SetViewMode(BdjViewMode mode) {
    viewMode_ = mode;
    if (mode == BdjViewMode::kView) readOnly_ = true;
}

std::string CFullBdj::CellNote(uint32_t cellKey) const {
    const auto note = cellNotes_.find(cellKey);
    return note == cellNotes_.end() ? std::string() : note->second;
}

bool CFullBdj::UndoStack_CommitCellObjects() {
    return undo_->ApplyCellObjects() && ThePlanEditRegistry().SaveBdjParamEdits();
}

void CFullBdj::FillRcvMap(TAnlStrMap& map) const {
    // The receivers are in tree level order, which the level filter names.
    for (size_t level = 0; level < levels_.size(); ++level) map[static_cast<uint8_t>(level)] = levels_[level].second;
}

}  // namespace velta::budget
