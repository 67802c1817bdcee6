#include "outline.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/host.h"
#include "core/linker.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/kavune_outline.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace kavune = decl::kavune;
using enum kavune::OutlineMessage;

int Ask(kavune::OutlineProc proc, int code, uint16_t level) {
    uint8_t key[kavune::kOutlineKeyBytes] = {};
    kavune::OutlineNode node{key, 0, level};
    return proc(code, &node);
}

// The cursor is the procedure's own position; the outline knows the cursor's level, and its record
// (the module's handle) whether there is a cursor line.
struct Outline final : OutlineCursor {
    Outline(const char* name, kavune::OutlineProc procedure, uint32_t grid, MeroBFrame* owner)
        : base(name), proc(procedure), control(grid), frame(owner) {}

    bool MoveTo(const std::vector<int>& positions) override {
        Place(0);
        for (const int position : positions) {
            const auto next = static_cast<uint16_t>(level + 1);
            if ((level != 0 && Ask(proc, kOtlHasNoChildren, level) != 0) || Ask(proc, kOtlOpenFirst, next) == 0)
                return Place(0);
            Place(next);
            for (int step = 1; step < position; ++step)
                if (Ask(proc, kOtlNext, level) == 0) return Place(0);
        }
        return level != 0;
    }

    // The cursor to the level (0: no line); answers whether it stands on a line.
    bool Place(uint16_t cursorLevel) {
        level = cursorLevel;
        record.state = static_cast<uint8_t>(level != 0 ? record.state | kavune::kOutlineOnLine
                                                       : record.state & ~kavune::kOutlineOnLine);
        return level != 0;
    }

    kavune::OutlineRecord record{0, this};
    std::string base;
    kavune::OutlineProc proc;
    uint32_t control;
    MeroBFrame* frame;
    uint16_t level = 0;  // 0: no current line
    std::vector<uint16_t> savedLevels;
};

// The outline a module's handle names; null for none.
Outline* Of(const void* handle) {
    return handle != nullptr ? static_cast<Outline*>(static_cast<const kavune::OutlineRecord*>(handle)->library)
                             : nullptr;
}

int Ask(Outline& outline, int code, uint16_t level) { return Ask(outline.proc, code, level); }

int SavePos(void* handle) {
    Outline* tree = Of(handle);
    if (tree == nullptr) return 0;
    tree->savedLevels.push_back(tree->level);
    return Ask(*tree, kOtlPushPosition, tree->level);
}

int LoadPos(void* handle) {
    Outline* tree = Of(handle);
    if (tree == nullptr || tree->savedLevels.empty()) return 0;
    tree->Place(tree->savedLevels.back());
    tree->savedLevels.pop_back();
    return Ask(*tree, kOtlPopPosition, tree->level);
}

// The saved position goes; the cursor stays where it is.
int DropPos(void* handle) {
    Outline* tree = Of(handle);
    if (tree == nullptr || tree->savedLevels.empty()) return 0;
    uint8_t key[kavune::kOutlineKeyBytes] = {};
    kavune::OutlineNode node{key, 0, tree->level};
    tree->proc(kOtlSavePosition, &node);
    tree->proc(kOtlPopPosition, &node);
    tree->proc(kOtlRestorePosition, &node);
    tree->savedLevels.pop_back();
    return 1;
}

uint8_t OpenLevel(void* handle, uint8_t level) {
    Outline* tree = Of(handle);
    if (tree == nullptr) return 0;
    Host::Current()->transcript().Note("outline " + tree->base + " opened at level " + std::to_string(level));
    return level;
}

// The first line of the outline, in the order it shows its lines.
uint8_t FirstRecord(void* handle) {
    Outline* tree = Of(handle);
    if (tree == nullptr) return 0;
    return tree->Place(Ask(*tree, kOtlOpenFirst, 1) != 0 ? 1 : 0) ? 1 : 0;
}

// The line after the current one: its first child, else its next sibling or the next one of a level
// above.
uint8_t NextRecord(void* handle) {
    Outline* tree = Of(handle);
    if (tree == nullptr || tree->level == 0) return 0;
    if (Ask(*tree, kOtlHasNoChildren, tree->level) == 0 &&
        Ask(*tree, kOtlOpenFirst, static_cast<uint16_t>(tree->level + 1)) != 0) {
        tree->Place(static_cast<uint16_t>(tree->level + 1));
        return 1;
    }
    for (;;) {
        if (Ask(*tree, kOtlNext, tree->level) != 0) return 1;
        if (tree->level == 1) break;
        tree->Place(static_cast<uint16_t>(tree->level - 1));
        Ask(*tree, kOtlBackToDepth, tree->level);
    }
    tree->Place(0);
    return 0;
}

// The cursor to the first line of the outline.
int SetBegin(void* handle) { return FirstRecord(handle); }

int MakeVisible(const void* handle, int level) { return Of(handle) != nullptr && level > 0 ? 1 : 0; }

void* Create(const char* base, kavune::OutlineProc proc, int, uint32_t control, MeroBFrame* frame, IMeroModule*) {
    if (base == nullptr || proc == nullptr) return nullptr;
    auto* outline = new Outline(base, proc, control, frame);
    Host::Current()->windows().AttachOutline(frame, control, outline);
    return &outline->record;
}

int Destroy(void* handle) {
    std::unique_ptr<Outline> owned(Of(handle));
    if (owned == nullptr) return 0;
    Host& host = *Host::Current();
    host.transcript().Note("outline " + owned->base + " destroyed");
    host.windows().DetachOutline(owned.get());
    return 1;
}

// The nodes of one level under the current one, each with its sub-tree unless it is a leaf; each
// drawn while it is the procedure's position.
void ShowLevel(const Outline& outline, uint16_t level) {
    uint8_t key[kavune::kOutlineKeyBytes] = {};
    kavune::OutlineNode node{key, 0, level};
    if (outline.proc(kOtlOpenFirst, &node) == 0) return;
    do {
        node.keyLength = 0;
        outline.proc(kOtlSavePosition, &node);
        outline.proc(kOtlCaption, &node);
        std::string line(static_cast<size_t>(level - 1) * 2, ' ');
        line += node.caption != nullptr ? node.caption : "";
        Host::Current()->transcript().Note("outline node: " + line);
        Host::Current()->windows().RowShown(outline.frame, outline.control);
        if (outline.proc(kOtlHasNoChildren, &node) != 0) continue;
        outline.proc(kOtlPushPosition, &node);
        ShowLevel(outline, static_cast<uint16_t>(level + 1));
        node.level = level;
        outline.proc(kOtlPopPosition, &node);
    } while (outline.proc(kOtlNext, &node) != 0);
}

// Drawing walks the procedure's position; the cursor stays where it was.
int Show(void* handle) {
    Outline* shown = Of(handle);
    if (shown == nullptr) return 0;
    Outline& tree = *shown;
    // Kept at the cursor's level, the root's while there is no cursor.
    const auto level = std::max<uint16_t>(tree.level, 1);
    Ask(tree, kOtlPushPosition, level);
    ShowLevel(tree, 1);
    Ask(tree, kOtlPopPosition, level);
    // The cursor's line is drawn last, as the current row.
    if (tree.level != 0) Host::Current()->windows().RowShown(tree.frame, tree.control);
    return 1;
}

}  // namespace

void RegisterOutlines(Host& host) {
    ProcedureTable& kavune = host.linker().HostModule("KAVUNE");
    kavune.Add<kavune::s_Otl_MakeVisible_, &MakeVisible>();
    kavune.Add<kavune::s_Otl_Create_, &Create>();
    kavune.Add<kavune::s_Otl_Destroy_, &Destroy>();
    kavune.Add<kavune::s_Otl_Show_, &Show>();
    kavune.Add<kavune::s_Otl_SavePos_, &SavePos>();
    kavune.Add<kavune::s_Otl_LoadPos_, &LoadPos>();
    kavune.Add<kavune::s_Otl_DropPos_, &DropPos>();
    kavune.Add<kavune::s_Otl_OpenLevel_, &OpenLevel>();
    kavune.Add<kavune::s_OutLine_GetFirstRecord_, &FirstRecord>();
    kavune.Add<kavune::s_OutLine_GetNextRecord_, &NextRecord>();
    kavune.Add<kavune::s_OutLine_SetBegin_, &SetBegin>();
}

}  // namespace velta::host
