// KAVUNE's services around the window system: menu item flags and popup menus, bookmark pages, the grid
// processor, the progress indicator, the user break and the audit protocol. The protocol's
// records are kept in memory, in the order written.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/com_object.h"
#include "kavune/data_source_lists.h"
#include "velta/abi/procs/kavune.h"

namespace velta::host {

class Host;

// A record style as registered, in order of registration.
struct RegisteredStyle {
    std::string name;
    uint32_t style = 0;
    decl::kavune::RecordStyle record{};
};

struct ProtocolRecord {
    int action = 0;
    int docType = 0;
    std::string text;
    uint32_t record = 0;
};

class WindowLibrary final : public SharedObject<IMeroProtocol> {
public:
    explicit WindowLibrary(Host& host);

    const std::vector<ProtocolRecord>& protocol() const { return protocol_; }
    const std::vector<RegisteredStyle>& styles() const { return styles_; }
    DataSourceLists& lists() { return lists_; }
    // The answer the user gives the next shown hint window (a protocol that offers a choice); without
    // one queued the window answers `otherwise`.
    void PushProtocolAnswer(int answer) { protocolAnswers_.push_back(answer); }
    int TakeProtocolAnswer(int otherwise);

    HRESULT QueryInterface(const Guid& iid, void** out) override;
    int Write(int action, int reserved1, int docType, const char* text, uint32_t record, int reserved2) override;

    static int MnuItemFlag(int menu, int item, uint32_t bits, int set);
    // The user's pick is the script's next action: a press of the item, anything else dismisses.
    static int MnuTrackPopup(int menu);
    static int FRCargoSetFields(MeroFD* const* fields);
    static uint32_t BmGetActiveID(uint32_t bookmark, MeroBFrame* frame);
    static int BmSelect(MeroBFrame* frame, uint32_t bookmark, uint32_t page);
    static int BmSelectNth(MeroBFrame* frame, uint32_t bookmark, int n);
    static int BmSetUserProc2(MeroBFrame* frame, uint32_t bookmark, decl::kavune::PageProc proc, uint32_t page);
    static int SprInitIndic2(uint32_t code, int32_t first, int32_t second, uint8_t* byte, va_list args);
    static int InitIndic2(const char* title, int32_t count, uint8_t* byte, va_list args);
    static int RedrawIndic(int32_t position, const void* args);
    static int TermIndic();
    static int CheckUserBreak(uint32_t code, int ask);
    static int CmbAddUsrCombo(uint32_t codeControl, uint32_t nameControl, decl::kavune::ComboProc proc,
                              const void* block, int size);
    static int CmbRemoveItem(int reserved, uint32_t control);
    static int CmbAddItem(int reserved1, uint32_t control, int kind, const char* item, MeroFD* valueField,
                          int reserved2);
    static int CmbReadItem(int reserved);
    static int CmbReadItemID(uint32_t control, int reserved);
    static int CmbGetItem(int reserved1, int reserved2);
    static int HintOpen(const char* title);
    static int HintStr(const char* text);
    static int HintClear();
    static int HintClose();
    static int HintNestedBeg();
    static int HintNestedEnd();
    static int HintTmpSelect(const char* set);
    static int Hint(int number);
    static int HintPrevSelect();
    static int SetRecordStyle(int reserved, uint32_t grid, int style);
    // Headless grids draw nothing: the style is kept as registered.
    static int RegisterStyle(const char* name, uint32_t style, const decl::kavune::RecordStyle* record);
    static HRESULT GetProtInterface(IMeroProtocol** out);

private:
    Host& host_;
    DataSourceLists lists_;
    std::vector<ProtocolRecord> protocol_;
    std::vector<RegisteredStyle> styles_;
    std::deque<int> protocolAnswers_;
    std::vector<std::string> hintSets_;  // the selected set last
};

}  // namespace velta::host
