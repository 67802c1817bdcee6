/*
 * Runs the card side of an entry form and builds, in a table the module binds, a tree of cards
 * under their XANL ancestors. Nodes are inserted here, while the module's walk callback names the
 * cards and handles the lines of each node. The bound tables are kept per edit state, from its
 * creation to its destruction. Creation comes first, then binding the tree, then building or
 * updating; without a bound tree neither changes anything. The card entered in the form waits in
 * the state until it is found in XANL or inserted there, and then becomes the card an update adds.
 */
#include "card_engine.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/host.h"
#include "core/linker.h"
#include "platform/platform.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "values/text.h"
#include "velta/abi/procs/hadrel.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace hadrel = decl::hadrel;
constexpr uint32_t kCardControl = 0x6000002;
constexpr uint32_t kSumControl = 0x6000004;
constexpr uint8_t kStartFromZero = 1, kTakePrevious = 2;
// Reads "no card is specified".
constexpr const char* kNoCard = "не указана карточка";

struct Bindings {
    hadrel::AnlListBinding list{};
    hadrel::AnlTreeBinding tree{};
};

// Keyed by the address of the caller's state, which is not owned here. Create resets the entry and
// Destroy erases it, so a state placed at a used address does not inherit old tables.
std::map<const hadrel::AnlEditState*, Bindings> g_engines;
// One cell for all engines: AddCard lends its address to the state while its walk calls run, and
// sets it anew before each of them.
uint8_t g_nodeFlags = 0;

BaseServiceObject& Tables() { return Host::Current()->platform().baseService(); }

// An unknown state gets an empty entry, whose tables are null. A map keeps its references valid
// while other entries come and go, so a caller may hold the result across walk calls.
Bindings& Of(hadrel::AnlEditState* context) { return g_engines[context]; }

// Neither the field nor its type is checked: the caller must know that the field has storage and
// that T fits it.
template <class T>
T& Cell(MeroFD* field) {
    return *static_cast<T*>(field->storage);
}

// One card of XANL with its parent, code and name.
struct Card {
    int64_t rcd = 0;
    int64_t owner = 0;
    std::string code;
    std::string name;
};

// A missing owner reads as 0, which marks a top card, and a code that is not text is replaced by
// the record number, so card 57 gets "57".
bool ReadCard(int64_t rcd, Card& card) {
    try {
        storage::Statement row = Tables().Catalogue().WorkConnection().Prepare(
            "SELECT XANL_OWN, XANL_CD, XANL_NM FROM XANL WHERE XANL_RCD = ?1");
        row.Bind(1, rcd);
        if (!row.Step()) return false;
        card.rcd = rcd;
        const storage::SqlValue owner = row.Column(0), code = row.Column(1), name = row.Column(2);
        card.owner = std::holds_alternative<int64_t>(owner) ? std::get<int64_t>(owner) : 0;
        card.code = std::holds_alternative<std::string>(code) ? std::get<std::string>(code) : std::to_string(rcd);
        card.name = std::holds_alternative<std::string>(name) ? std::get<std::string>(name) : "";
        return true;
    } catch (const storage::StorageError& error) {
        Host::Current()->transcript().Note(std::string("HADREL: ") + error.what());
        return false;
    }
}

// The card and its ancestors, the top first; a card XANL does not know stands alone.
std::vector<Card> Chain(int64_t rcd) {
    std::vector<Card> chain;
    // The climb stops at owner 0 or after kAnlLevels cards; the second limit also ends it when
    // owners form a circle.
    for (int64_t next = rcd; next != 0 && chain.size() < static_cast<size_t>(hadrel::kAnlLevels);) {
        Card card;
        if (!ReadCard(next, card)) {
            // Only an unknown starting card gets an entry made from its number. An unknown
            // ancestor just ends the climb, and the cards below it are kept.
            if (chain.empty()) chain.push_back({rcd, 0, std::to_string(rcd), ""});
            break;
        }
        // The climb runs upwards, so each card goes in front: 30 under 20 under 10 comes out as
        // 10, 20, 30.
        chain.insert(chain.begin(), card);
        next = card.owner;
    }
    return chain;
}

// Positions the tree on the node, on index 3; false when it has none.
bool FindNode(const hadrel::AnlTreeBinding& tree, int64_t rcd) {
    Tables().SelectIndex(tree.tree, 3);
    // The key is passed in the record's own field, so this cell is overwritten even when no node
    // is found. Whoever needs the former value must read it first.
    Cell<int64_t>(tree.rcd) = rcd;
    return Tables().GetKey(tree.tree) != 0;
}

void PutText(MeroFD* field, const std::string& text) {
    values::CopyToBuffer(static_cast<char*>(field->storage), TextBytes(field->length), text);
}

// The path of the current node: its level, and the names of its ancestors as the level titles.
void ShowPath(hadrel::AnlEditState* context, const hadrel::AnlTreeBinding& tree) {
    const std::vector<Card> chain = Chain(Cell<int64_t>(tree.rcd));
    // A chain of three cards gives level 3 and fills titles 0 to 2. Deeper titles keep their
    // former text, so level tells how many are current.
    context->level = static_cast<uint8_t>(chain.size());
    for (size_t level = 0; level < chain.size(); ++level)
        values::CopyToBuffer(context->levelTitles[level], sizeof context->levelTitles[level],
                             chain[level].code + " " + chain[level].name);
}

// The card's nodes from the top down, inserted where missing, each handed to the walk's request 1.
void AddCard(hadrel::AnlEditState* context, const hadrel::AnlTreeBinding& tree, int64_t rcd, hadrel::AnlWalk walk,
             bool update) {
    const std::vector<Card> chain = Chain(rcd);
    // Asked before the loop, because the loop inserts the card itself at the last level and the
    // answer would then be true for a new card too.
    const bool cardKnown = FindNode(tree, rcd);
    std::string ownerCode;
    for (size_t level = 0; level < chain.size(); ++level) {
        const Card& card = chain[level];
        const bool known = FindNode(tree, card.rcd);
        if (!known) {
            // Clears what the previous node left in the record, so that fields not set below do
            // not carry over; the rcd cell has to be filled again as well.
            Tables().ClearRecord(tree.tree);
            Cell<int8_t>(tree.lvl) = static_cast<int8_t>(level + 1);
            Cell<int64_t>(tree.own) = card.owner;
            Cell<int64_t>(tree.rcd) = card.rcd;
            PutText(tree.cd, card.code);
            PutText(tree.cdOwn, ownerCode);
            PutText(tree.nm, card.name);
            Tables().Insert(tree.tree);
            // Makes the new node the current one again, since the walk call below works on the
            // current node.
            FindNode(tree, card.rcd);
        }
        // When new card 30 is added under known card 10, node 10 gets 0 and node 30 gets
        // kStartFromZero. When an update finds 30 already in the tree, both nodes get
        // kTakePrevious.
        g_nodeFlags = !known ? kStartFromZero : (update && cardKnown ? kTakePrevious : 0);
        context->nodeFlags = &g_nodeFlags;
        walk(context, hadrel::kWalkAddLine);
        // Kept for the next level down, whose cdOwn is its parent's code; the top node gets an
        // empty one.
        ownerCode = card.code;
        // Levels only grows here, to the longest chain met; BuildTree sets it back to 0.
        if (chain.size() > context->levels) context->levels = static_cast<uint8_t>(chain.size());
    }
    // The flags hold only during the walk calls above, so the state does not keep pointing at the
    // shared cell.
    context->nodeFlags = nullptr;
}

void BuildTree(hadrel::AnlEditState* context, const hadrel::AnlTreeBinding& tree, hadrel::AnlWalk walk) {
    if (tree.tree == nullptr || walk == nullptr) return;
    // The rebuild starts from an empty table. An ancestor shared by several cards is still
    // inserted once, as AddCard looks for each node before inserting it.
    Tables().DeleteAll(tree.tree);
    context->levels = context->level = 0;
    for (int level = 0; level < hadrel::kAnlLevels; ++level)
        std::snprintf(context->levelNames[level], sizeof context->levelNames[level], "Уровень %d", level + 1);
    walk(context, hadrel::kWalkTop);
    while (const int64_t card = walk(context, hadrel::kWalkNext)) AddCard(context, tree, card, walk, false);
}

// The current card leaves the distribution: its line taken off the card and its ancestors.
void RemoveCard(hadrel::AnlEditState* context, const hadrel::AnlTreeBinding& tree, hadrel::AnlWalk walk) {
    // The walk must first find the current card's line; if it answers 0, nothing is taken off or
    // deleted.
    if (tree.tree == nullptr || walk == nullptr || walk(context, hadrel::kWalkFindLine) == 0) return;
    // The chain is read once, before the first pass, because FindNode overwrites the rcd cell it
    // starts from.
    for (const Card& card : Chain(Cell<int64_t>(tree.rcd)))
        if (FindNode(tree, card.rcd)) walk(context, hadrel::kWalkTakeLine);
    // The line goes last, after the nodes of the chain have had it taken off.
    walk(context, hadrel::kWalkDeleteLine);
}

// The row-th node of the tree (1 the first, in the order of index 1).
void SelectRow(hadrel::AnlEditState* context, const hadrel::AnlTreeBinding& tree, intptr_t row) {
    if (tree.tree == nullptr) return;
    Tables().SelectIndex(tree.tree, 1);
    Tables().Top(tree.tree);
    // Top stands before the first node, so row 1 takes one step and row 3 takes three. A row past
    // the end returns early and leaves the level and titles as they were.
    for (intptr_t n = 0; n < row; ++n)
        if (Tables().Next(tree.tree) == 0) return;
    ShowPath(context, tree);
}

int Create(hadrel::AnlEditState* context, int16_t cardFile, int32_t) {
    if (context == nullptr) return 0;
    Of(context) = {};
    context->created = 1;
    context->cardFile = cardFile;
    return 1;
}

int Destroy(hadrel::AnlEditState* context) {
    // The pointer serves only as a key here, so a null or unknown state erases nothing and still
    // answers 1.
    g_engines.erase(context);
    if (context != nullptr) context->created = 0;
    return 1;
}

int64_t Operate(hadrel::AnlEditState* context, int operation, const void* argument) {
    if (context == nullptr || context->created == 0) return 0;
    Bindings& engine = Of(context);
    switch (operation) {
        case hadrel::kAnlBindList:
            if (argument == nullptr) return 0;
            // The binding is copied, so the caller's structure need not outlive the call; the
            // fields it points to must.
            engine.list = *static_cast<const hadrel::AnlListBinding*>(argument);
            context->cardList = engine.list.list;
            context->listBound = 1;
            return 1;
        case hadrel::kAnlUnbindList:
            engine.list = {};
            context->listBound = 0;
            return 1;
        case hadrel::kAnlListEvent: {
            const auto* block = static_cast<const hadrel::AnlListEventBlock*>(argument);
            // The event's argument is the row number. The tree is moved to that node, so the level
            // and titles in the state describe the row being styled.
            if (block != nullptr && block->event == kEventRowStyle) SelectRow(context, engine.tree, block->argument);
            return 0;
        }
        case hadrel::kAnlCheckCard:
            // The answer 1 means that no card is entered, the case the kAnlReason text names.
            return context->entered == 0 ? 1 : 0;
        case hadrel::kAnlReason: {
            const auto* block = static_cast<const hadrel::AnlReasonBlock*>(argument);
            if (block == nullptr || block->buffer == nullptr || block->size <= 0) return 0;
            values::CopyToBuffer(block->buffer, static_cast<size_t>(block->size), kNoCard);
            return 1;
        }
        default:
            return 0;
    }
}

int64_t OperateTrans(hadrel::AnlEditState* context, int operation, const void* argument) {
    if (context == nullptr || context->created == 0) return 0;
    Bindings& engine = Of(context);
    // Only kAnlBuildTree and kAnlRemoveCard use this reading of the argument; the others take the
    // same pointer as a binding or an update block.
    const auto walk = reinterpret_cast<hadrel::AnlWalk>(const_cast<void*>(argument));
    switch (operation) {
        case hadrel::kAnlBindTree:
            if (argument == nullptr) return 0;
            engine.tree = *static_cast<const hadrel::AnlTreeBinding*>(argument);
            context->treeBound = 1;
            return 1;
        case hadrel::kAnlUnbindTree:
            engine.tree = {};
            context->treeBound = 0;
            return 1;
        case hadrel::kAnlStartUpdate:
        case hadrel::kAnlPrepareSearch:
            return 1;
        case hadrel::kAnlBuildTree:
            BuildTree(context, engine.tree, walk);
            return 1;
        case hadrel::kAnlRemoveCard:
            RemoveCard(context, engine.tree, walk);
            return 1;
        case hadrel::kAnlUpdateCards:
        case hadrel::kAnlUpdateTree: {
            const auto* block = static_cast<const hadrel::AnlUpdateBlock*>(argument);
            // The card comes from the state, where FindOnBase sets it after a hit in XANL and
            // InsertOnBase after an insertion; while it is 0, there is nothing to update.
            if (block == nullptr || block->walk == nullptr || engine.tree.tree == nullptr || context->card == 0)
                return 0;
            AddCard(context, engine.tree, context->card, block->walk, true);
            return 1;
        }
        default:
            return 0;
    }
}

int TransToObj(hadrel::AnlEditState* context) { return context != nullptr && context->entered != 0 ? 1 : 0; }

// In the distribution (onBase 0) or in the card file (onBase 1): the card as entered, or 0.
int64_t FindOnBase(hadrel::AnlEditState* context, int, int, int, int, int onBase, int, int) {
    if (context == nullptr || context->entered == 0) return 0;
    const Bindings& engine = Of(context);
    Card card;
    const bool found = onBase == 0 ? engine.tree.tree != nullptr && FindNode(engine.tree, context->entered)
                                   : ReadCard(context->entered, card);
    if (!found) return 0;
    // A hit in the tree only moves the tree to the node; a hit in XANL makes the card the one a
    // later update adds.
    if (onBase != 0) context->card = context->entered;
    return context->entered;
}

// A card the card file does not know yet becomes a top-level card.
int64_t InsertOnBase(hadrel::AnlEditState* context, int, int, int, int) {
    if (context == nullptr || context->entered == 0) return 0;
    try {
        // Only the number and owner 0 are written, so the new card forms a chain of its own, and
        // ReadCard shows its number where the code is not text.
        storage::Statement insert =
            Tables().Catalogue().WorkConnection().Prepare("INSERT INTO XANL (XANL_RCD, XANL_OWN) VALUES (?1, 0)");
        insert.Bind(1, context->entered);
        insert.Run();
    } catch (const storage::StorageError& error) {
        Host::Current()->transcript().Note(std::string("HADREL f_AnlCrd_InsertOnBase_: ") + error.what());
        return 0;
    }
    context->card = context->entered;
    return context->card;
}

// The card form's events that concern the card: its opening in tree mode takes the current node,
// a change of the card or of its amount is reported to the form as 60123.
int BOSCard(hadrel::AnlEditState* context, MeroBFrame* frame, int event, intptr_t argument, int mode, int, int) {
    if (context == nullptr || context->created == 0) return 0;
    const Bindings& engine = Of(context);
    if (event == kEventOpened) {
        // In other modes, or without a bound tree, the entered card is reset to 0, so the one from
        // a former opening does not linger.
        context->entered = mode == 0 && engine.tree.rcd != nullptr ? Cell<int64_t>(engine.tree.rcd) : 0;
        return 0;
    }
    if (event != kEventFieldChanged) return 0;
    const auto control = static_cast<uint32_t>(argument);
    WindowSystem& windows = Host::Current()->windows();
    if (control == kCardControl) {
        Kavune::TObject* object = windows.ControlObject(frame, kCardControl);
        // Text that does not start with a number gives 0, which counts as no card entered.
        context->entered = object != nullptr ? std::atoll(object->Text()) : 0;
    }
    // A changed amount is reported too, but leaves the entered card alone.
    if (control == kCardControl || control == kSumControl) windows.SendCommand(kEventEditRequest);
    return 0;
}

// True when XANL files the card under the card file.
bool InCardFile(int64_t card, int16_t cardFile) {
    try {
        storage::Statement row =
            Tables().Catalogue().WorkConnection().Prepare("SELECT 1 FROM XANL WHERE XANL_RCD = ?1 AND XANL_KRT = ?2");
        row.Bind(1, card).Bind(2, int64_t{cardFile});
        return row.Step();
    } catch (const storage::StorageError& error) {
        Host::Current()->transcript().Note(std::string("HADREL f_AnlCrd_Find_: ") + error.what());
        return false;
    }
}

// A card: whether it belongs to the object's card file. Card 0: the card search starts at the top
// of the tree.
int Find(hadrel::AnlEditState* context, int64_t card, int, int) {
    if (context == nullptr || context->created == 0) return 0;
    if (card != 0) return InCardFile(card, context->cardFile) ? 1 : 0;
    const Bindings& engine = Of(context);
    // The search counts as open even without a bound tree; SelectRow then does nothing and the
    // answer is still 1.
    context->searchOpen = 1;
    SelectRow(context, engine.tree, 1);
    return 1;
}

hadrel::AnlEditState* g_analyticsControl;

// Hands back the former pointer, so a caller can put it back when it is done; the state pointed to
// is not owned here.
hadrel::AnlEditState* SetXAnlControl(hadrel::AnlEditState* pair) { return std::exchange(g_analyticsControl, pair); }

}  // namespace

// Bindings and the analytics pointer outlive a host, so both are dropped before the procedures are
// added for a new one.
void RegisterCardEngine(Host& host) {
    g_engines.clear();
    g_analyticsControl = nullptr;
    ProcedureTable& hadrel = host.linker().HostModule("HADREL");
    hadrel.Add<hadrel::f_SetXAnlControl_, &SetXAnlControl>();
    hadrel.Add<hadrel::f_AnlCrd_Create_, &Create>();
    hadrel.Add<hadrel::f_AnlCrd_Destroy_, &Destroy>();
    hadrel.Add<hadrel::f_AnlCrd_Operate_, &Operate>();
    hadrel.Add<hadrel::f_AnlCrd_OperateTrans_, &OperateTrans>();
    hadrel.Add<hadrel::f_AnlCrd_Trans_ToObj_, &TransToObj>();
    hadrel.Add<hadrel::f_AnlCrd_FindOnBase_, &FindOnBase>();
    hadrel.Add<hadrel::f_AnlCrd_InsertOnBase_, &InsertOnBase>();
    hadrel.Add<hadrel::f_AnlCrd_BOSCard_, &BOSCard>();
    hadrel.Add<hadrel::f_AnlCrd_Find_, &Find>();
}

}  // namespace velta::host
