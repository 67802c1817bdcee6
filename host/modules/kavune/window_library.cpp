/*
 * Gives modules the KAVUNE calls for menus, bookmark pages, combos, hints, indicators, record
 * styles and the protocol. The constructor registers static methods, which have no object of their
 * own and reach their state through the current host. Calls about controls are mostly handed to
 * the window system, while protocol records, styles, hint sets and queued answers are kept in this
 * object. What a user would see or choose is replaced by transcript notes, scripted actions and
 * queued answers.
 */
#include "window_library.h"

#include <cstring>

#include "core/host.h"
#include "core/linker.h"
#include "kavune/grid_record_sets.h"
#include "system/system_layer.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace kavune = decl::kavune;

constexpr const char* kLibraryImage = "kavune";

// The host is dereferenced unchecked, so a host has to be current whenever a module calls one of
// the registered methods.
Host& CurrentHost() { return *Host::Current(); }

void Note(const std::string& text) { CurrentHost().transcript().Note(text); }

}  // namespace

WindowLibrary::WindowLibrary(Host& host) : host_(host), lists_(host.linker().HostModule("KAVUNE")) {
    ProcedureTable& kavune = host.linker().HostModule("KAVUNE");
    RegisterGridRecordSets(kavune);
    kavune.Add<kavune::s_Mnu_ItemFlag_, &WindowLibrary::MnuItemFlag>();
    kavune.Add<kavune::s_Mnu_TrackPopup_, &WindowLibrary::MnuTrackPopup>();
    kavune.Add<kavune::s_FRCargo_SetFields_, &WindowLibrary::FRCargoSetFields>();
    kavune.Add<kavune::s_Bm_GetActiveID_, &WindowLibrary::BmGetActiveID>();
    kavune.Add<kavune::s_Bm_Select_, &WindowLibrary::BmSelect>();
    kavune.Add<kavune::s_Bm_SelectNth_, &WindowLibrary::BmSelectNth>();
    kavune.Add<kavune::s_Bm_SetUserProc2_, &WindowLibrary::BmSetUserProc2>();
    kavune.Add<kavune::s_SprInitIndic2_, &WindowLibrary::SprInitIndic2>();
    kavune.Add<kavune::s_InitIndic2_, &WindowLibrary::InitIndic2>();
    kavune.Add<kavune::s_RedrawIndic_, &WindowLibrary::RedrawIndic>();
    kavune.Add<kavune::s_TermIndic_, &WindowLibrary::TermIndic>();
    kavune.Add<kavune::s_CheckUserBreak_, &WindowLibrary::CheckUserBreak>();
    kavune.Add<kavune::f_cmbAddUsrCombo_, &WindowLibrary::CmbAddUsrCombo>();
    kavune.Add<kavune::f_cmbRemoveItem_, &WindowLibrary::CmbRemoveItem>();
    kavune.Add<kavune::s_Cmb_AddItem_, &WindowLibrary::CmbAddItem>();
    kavune.Add<kavune::s_Cmb_ReadItem_, &WindowLibrary::CmbReadItem>();
    kavune.Add<kavune::s_Cmb_ReadItemID_, &WindowLibrary::CmbReadItemID>();
    kavune.Add<kavune::s_Cmb_GetItem_, &WindowLibrary::CmbGetItem>();
    kavune.Add<kavune::f_HintOpen_, &WindowLibrary::HintOpen>();
    kavune.Add<kavune::f_HintStr_, &WindowLibrary::HintStr>();
    kavune.Add<kavune::f_HintClear_, &WindowLibrary::HintClear>();
    kavune.Add<kavune::f_HintClose_, &WindowLibrary::HintClose>();
    kavune.Add<kavune::f_HintNestedBeg_, &WindowLibrary::HintNestedBeg>();
    kavune.Add<kavune::f_HintNestedEnd_, &WindowLibrary::HintNestedEnd>();
    kavune.Add<kavune::f_HintTmpSelect_, &WindowLibrary::HintTmpSelect>();
    kavune.Add<kavune::f_Hint_, &WindowLibrary::Hint>();
    kavune.Add<kavune::f_HintPrevSelect_, &WindowLibrary::HintPrevSelect>();
    kavune.Add<kavune::s_SetRecordStyle_, &WindowLibrary::SetRecordStyle>();
    kavune.Add<kavune::s_RegisterStyle_, &WindowLibrary::RegisterStyle>();
    // The protocol interface is offered as a named export of the library image, apart from the
    // procedure table filled above.
    host.system().SetHostExport(kLibraryImage, "GetProtInterface",
                                reinterpret_cast<void*>(&WindowLibrary::GetProtInterface));
}

// Both accepted ids get the same IMeroProtocol pointer. For any other id the output is cleared, so
// the caller isn't left with an old pointer beside the error.
HRESULT WindowLibrary::QueryInterface(const Guid& iid, void** out) {
    if (iid == IID_IMeroProtocol || iid == IID_IMeroUnknown) return Hand(static_cast<IMeroProtocol*>(this), out);
    if (out != nullptr) *out = nullptr;
    return E_NOINTERFACE;
}

// A null text is stored as an empty one. The note reads the text back from the stored record, so
// the transcript and the kept protocol agree.
int WindowLibrary::Write(int action, int, int docType, const char* text, uint32_t record, int) {
    protocol_.push_back({action, docType, text ? text : "", record});
    Note("protocol: action " + std::to_string(action) + ", type " + std::to_string(docType) + ", record " +
         std::to_string(record) + ": " + protocol_.back().text);
    return 1;
}

// Hands out the current host's one window library, so records written through any of the pointers
// obtained under a host land in the same protocol.
HRESULT WindowLibrary::GetProtInterface(IMeroProtocol** out) {
    if (out == nullptr) return E_POINTER;
    return Hand(static_cast<IMeroProtocol*>(&CurrentHost().windowLibrary()), reinterpret_cast<void**>(out));
}

// The transcript names the fields a report is handed, in order.
int WindowLibrary::FRCargoSetFields(MeroFD* const* fields) {
    // The array ends at its first null pointer, and a null array gives a note without names. A
    // field that has no name shows as "?", which keeps the positions of the others readable.
    std::string names = "report fields:";
    for (MeroFD* const* field = fields; field != nullptr && *field != nullptr; ++field)
        names += std::string(" ") + ((*field)->name != nullptr ? (*field)->name : "?");
    Note(names);
    return 1;
}

// The menu number is ignored: the item number alone says whose flags change.
int WindowLibrary::MnuItemFlag(int, int item, uint32_t bits, int set) {
    CurrentHost().windows().SetMenuFlags(item, bits, set != 0);
    return 1;
}

int WindowLibrary::MnuTrackPopup(int menu) {
    UiScript& script = CurrentHost().windows().script();
    const std::string popup = "popup menu " + std::to_string(menu);
    if (script.Empty()) {
        Note(popup + " dismissed: the script ran out");
        return 0;
    }
    // The action is used up whatever its kind, so one that isn't a press dismisses the menu and is
    // gone for the next reader of the script. A press with code 7 returns 7; a press with code 0
    // looks the same as a dismissal.
    const UiAction action = script.Next();
    const int picked = action.kind == UiAction::Kind::Press ? action.code : 0;
    Note(popup + (picked != 0 ? ": item " + std::to_string(picked) : std::string(" dismissed")));
    return picked;
}

uint32_t WindowLibrary::BmGetActiveID(uint32_t, MeroBFrame* frame) { return CurrentHost().windows().ActivePage(frame); }

int WindowLibrary::BmSelect(MeroBFrame* frame, uint32_t, uint32_t page) {
    return CurrentHost().windows().SelectPage(frame, page) ? 1 : 0;
}

// Page n of a bookmark control is the control 0x2000001 + n.
int WindowLibrary::BmSelectNth(MeroBFrame* frame, uint32_t, int n) {
    constexpr uint32_t kFirstPage = 0x2000001;
    // Refused before the cast to unsigned, where -1 would wrap to control 0x2000000, just below
    // the first page. For n = 2 the page is 0x2000003.
    if (n < 0) return 0;
    return CurrentHost().windows().SelectPage(frame, kFirstPage + static_cast<uint32_t>(n)) ? 1 : 0;
}

int WindowLibrary::BmSetUserProc2(MeroBFrame* frame, uint32_t, kavune::PageProc proc, uint32_t page) {
    return CurrentHost().windows().SetPageHandler(frame, page, proc) ? 1 : 0;
}

// The message is noted by its number, not its text, and the variable arguments stay unread.
int WindowLibrary::SprInitIndic2(uint32_t code, int32_t first, int32_t second, uint8_t*, va_list) {
    Note("indicator opened: message " + std::to_string(code) + " (" + std::to_string(first) + ", " +
         std::to_string(second) + ")");
    return 1;
}

// The title is noted as passed: directives in it are not filled in from the arguments.
int WindowLibrary::InitIndic2(const char* title, int32_t count, uint8_t*, va_list) {
    Note(std::string("indicator opened: ") + (title ? title : "") + " (" + std::to_string(count) + ")");
    return 1;
}

int WindowLibrary::RedrawIndic(int32_t position, const void*) {
    // Redrawn for every record of an import.
    if (CurrentHost().transcript().Listening()) Note("indicator at " + std::to_string(position));
    return 1;
}

int WindowLibrary::TermIndic() {
    Note("indicator closed");
    return 1;
}

// Both arguments are ignored, so the answer doesn't depend on the code or on whether the module
// wants the user asked.
int WindowLibrary::CheckUserBreak(uint32_t, int) { return CurrentHost().windows().TakeUserBreak() ? 1 : 0; }

int WindowLibrary::CmbAddUsrCombo(uint32_t codeControl, uint32_t nameControl, kavune::ComboProc proc, const void* block,
                                  int size) {
    return CurrentHost().windows().RegisterCombo(codeControl, nameControl, proc, block, size) ? 1 : 0;
}

// No item is named in the call: the control alone tells the window system which combo to drop.
int WindowLibrary::CmbRemoveItem(int, uint32_t control) { return CurrentHost().windows().RemoveCombo(control) ? 1 : 0; }

// Kind 3 with a block whose first word is 0 offers the system name list of its second word; any other
// item is one text.
int WindowLibrary::CmbAddItem(int, uint32_t control, int kind, const char* item, MeroFD* valueField, int) {
    constexpr int kListKind = 3;
    // Here the item pointer is really a data set list, not text, so this kind has to be handled
    // before the item's characters are looked at.
    if (kind == kavune::kComboDataSetKind && item != nullptr)
        return CurrentHost().windows().AddDataSetItems(control,
                                                       *reinterpret_cast<const kavune::ComboDataSetList*>(item))
                   ? 1
                   : 0;
    uint32_t block[2] = {};
    // A block whose first word is 0 begins with a zero byte, so an item that begins with a
    // character is taken as text without being read as a block. Words 0 and 5 offer name list 5.
    if (kind == kListKind && item != nullptr && item[0] == '\0') {
        // Copied out because a char pointer promises no alignment for reading 32-bit words.
        std::memcpy(block, item, sizeof block);
        if (block[0] == 0) return CurrentHost().windows().AddNameListItems(control, block[1], valueField) ? 1 : 0;
    }
    return CurrentHost().windows().AddComboItem(control, item, valueField) ? 1 : 0;
}

int WindowLibrary::CmbReadItem(int) {
    CurrentHost().windows().ShowComboItems();
    return CurrentHost().windows().PickedItem();
}

// Differs from CmbReadItem in showing the items of the given control; the pick is read the same
// way, after the showing.
int WindowLibrary::CmbReadItemID(uint32_t control, int) {
    CurrentHost().windows().ShowComboItems(control);
    return CurrentHost().windows().PickedItem();
}

// Neither argument is used: the answer depends on what has the focus in the window system.
int WindowLibrary::CmbGetItem(int, int) { return CurrentHost().windows().FocusOffersItem() ? 1 : 0; }

int WindowLibrary::HintOpen(const char* title) {
    Note(std::string("hint opened: ") + (title ? title : ""));
    return 1;
}

int WindowLibrary::HintStr(const char* text) {
    Note(std::string("hint: ") + (text ? text : ""));
    return 1;
}

int WindowLibrary::HintClear() {
    Note("hint cleared");
    return 1;
}

int WindowLibrary::HintClose() {
    Note("hint closed");
    return 1;
}

int WindowLibrary::HintNestedBeg() {
    Note("hint nested");
    return 1;
}

int WindowLibrary::HintNestedEnd() {
    Note("hint nested end");
    return 1;
}

// Selections stack up, each HintPrevSelect undoing the latest. After selecting A and then B,
// Hint(5) notes "hint B 5"; after one HintPrevSelect it notes "hint A 5". A null name is pushed as
// an empty one, so the pairs still match.
int WindowLibrary::HintTmpSelect(const char* set) {
    CurrentHost().windowLibrary().hintSets_.emplace_back(set != nullptr ? set : "");
    return 1;
}

// Headless, a hint is noted with its set.
int WindowLibrary::Hint(int number) {
    const std::vector<std::string>& sets = CurrentHost().windowLibrary().hintSets_;
    Note("hint " + (sets.empty() ? std::string("(no set)") : sets.back()) + " " + std::to_string(number));
    return 1;
}

// Answers 0 when no selection is left to undo, and changes nothing then.
int WindowLibrary::HintPrevSelect() {
    std::vector<std::string>& sets = CurrentHost().windowLibrary().hintSets_;
    if (sets.empty()) return 0;
    sets.pop_back();
    return 1;
}

// Answers leave in the order they were pushed: with 2 and 3 queued, the calls give 2, then 3, then
// the caller's default. The default is returned without a note, so the transcript shows queued
// answers alone.
int WindowLibrary::TakeProtocolAnswer(int otherwise) {
    if (protocolAnswers_.empty()) return otherwise;
    const int answer = protocolAnswers_.front();
    protocolAnswers_.pop_front();
    Note("hint answered: " + std::to_string(answer));
    return answer;
}

// Headless grids draw nothing: the call log keeps the style asked for.
int WindowLibrary::SetRecordStyle(int, uint32_t grid, int style) {
    CurrentHost().windows().RecordStyle(grid, style);
    return 1;
}

// The record is copied into the list, and registering a name or style number again adds another
// entry instead of replacing the earlier one. A missing name or record answers 0 and stores
// nothing.
int WindowLibrary::RegisterStyle(const char* name, uint32_t style, const kavune::RecordStyle* record) {
    if (name == nullptr || record == nullptr) return 0;
    CurrentHost().windowLibrary().styles_.push_back({name, style, *record});
    return 1;
}

}  // namespace velta::host
