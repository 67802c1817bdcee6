#include "outline.h"

#include <memory>
#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "velta/abi/procs/kavune.h"

namespace velta::host {

namespace {

namespace kavune = decl::kavune;

enum TreeCode : int {
    kFirst = 1,
    kNext = 3,
    kLeaf = 5,
    kStoreKey = 12,
    kSavePosition = 17,
    kRestorePosition = 18,
    kCaption = 20
};

struct Outline {
    std::string base;
    kavune::OutlineProc proc;
    uint32_t control;
};

int MakeVisible(const void* outline, int level) { return outline != nullptr && level > 0 ? 1 : 0; }

void* Create(const char* base, kavune::OutlineProc proc, int, uint32_t control, MeroBFrame*, IMeroModule*) {
    if (base == nullptr || proc == nullptr) return nullptr;
    return new Outline{base, proc, control};
}

int Destroy(void* outline) {
    if (outline == nullptr) return 0;
    Host::Current()->transcript().Note("outline " + static_cast<Outline*>(outline)->base + " destroyed");
    std::unique_ptr<Outline> owned(static_cast<Outline*>(outline));
    return 1;
}

// The nodes of one level under the current one, each with its sub-tree unless it is a leaf.
void ShowLevel(const Outline& outline, uint16_t level) {
    uint8_t key[kavune::kOutlineKeyBytes] = {};
    kavune::OutlineNode node{key, 0, level};
    if (outline.proc(kFirst, &node) == 0) return;
    do {
        node.keyLength = 0;
        outline.proc(kStoreKey, &node);
        outline.proc(kCaption, &node);
        std::string line(static_cast<size_t>(level - 1) * 2, ' ');
        line += node.caption != nullptr ? node.caption : "";
        Host::Current()->transcript().Note("outline node: " + line);
        if (outline.proc(kLeaf, &node) != 0) continue;
        outline.proc(kSavePosition, &node);
        ShowLevel(outline, static_cast<uint16_t>(level + 1));
        node.level = level;
        outline.proc(kRestorePosition, &node);
    } while (outline.proc(kNext, &node) != 0);
}

int Show(void* outline) {
    if (outline == nullptr) return 0;
    ShowLevel(*static_cast<Outline*>(outline), 1);
    return 1;
}

}  // namespace

void RegisterOutlines(Host& host) {
    ProcedureTable& kavune = host.linker().HostModule("KAVUNE");
    kavune.Add<kavune::s_Otl_MakeVisible_, &MakeVisible>();
    kavune.Add<kavune::s_Otl_Create_, &Create>();
    kavune.Add<kavune::s_Otl_Destroy_, &Destroy>();
    kavune.Add<kavune::s_Otl_Show_, &Show>();
}

}  // namespace velta::host
