/*
 * Builds the styles of noted and adjusted cells from one template and registers them under the
 * numbers the header declares.
 */
#include "cell_styles.h"

#include "velta/abi/procs/kavune.h"
#include "velta/proc.h"

namespace velta::budget {

namespace {

constexpr uint32_t kCellAttribute = 0xC0000002;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kAdjustedColour = 0xEAEFBE;

rt::Proxy<decl::kavune::s_RegisterStyle_> s_RegisterStyle_;

// Only the flag and the colour vary: the flag marks a note and the colour an adjustment, so a cell
// with both gets flags {1, 1} and 0xEAEFBE, while one with a note alone keeps white.
decl::kavune::RecordStyle StyleOf(uint8_t flag, uint32_t colour) {
    return {1, kCellAttribute, 1, {flag, flag}, 1, colour, 0, 0, {0, 0, 1}};
}

}  // namespace

void RegisterCellStyles() {
    const decl::kavune::RecordStyle noted = StyleOf(1, kWhite);
    const decl::kavune::RecordStyle adjusted = StyleOf(0, kAdjustedColour);
    const decl::kavune::RecordStyle adjustedNoted = StyleOf(1, kAdjustedColour);
    s_RegisterStyle_("Ячейка с комментарием", kStyleNotedCell, &noted);
    s_RegisterStyle_("Корр. ячейка без комментария", kStyleAdjustedCell, &adjusted);
    s_RegisterStyle_("Корр. ячейка с комментарием", kStyleAdjustedNotedCell, &adjustedNoted);
}

}  // namespace velta::budget
