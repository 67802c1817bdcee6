/*
 * Keeps a code control and a name control in step with a record number owned by the caller. One
 * Lookup class works for both dictionaries, and a LookupKind supplies its search functions, list
 * statement and column names. Attach binds the controls and registers a plain function, which
 * later finds the shared Lookup again and passes it the combo message with the record from its
 * block. Each dictionary has one Lookup with one pair of text buffers, so two pairs of controls
 * attached to the same dictionary would share their texts.
 */
#include "dictionary_lookups.h"

#include <string>

#include "named_query.h"
#include "network_dictionaries.h"
#include "statements.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_list_dialog.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/text.h"

namespace velta::network {

namespace {

namespace kavune = decl::kavune;

constexpr uint16_t kNameChars = 255;
constexpr uint16_t kTypedChars = 10;  // a code is typed with its blanks
constexpr uint32_t kRegionControl = 0x6000007;
constexpr uint32_t kTreasuryControl = 0x6000009;

// How a look-up reads its dictionary and which control of the form it redraws after a choice.
struct LookupKind {
    bool (*byCode)(char* typed, CodeName& found);
    bool (*byRecord)(int32_t record, CodeName& found);
    const sql::Statement& list;
    const char* recordColumn;
    const char* codeColumn;
    const char* nameColumn;
    // Must not exceed kTypedChars, since Show copies up to this many characters into a buffer made
    // for that length.
    uint16_t codeChars;
    bool openOnToday;  // only the rows open on the server's date are listed
    uint32_t redrawn;
};

// The two fields point into this object's own buffers, so an instance has to stay where it was
// built; the fields of a copy would still refer to the first one.
class Lookup {
public:
    explicit Lookup(const LookupKind& kind)
        : kind_(kind),
          codeField_(DataField(kind.codeColumn, code_, kTypeText, kTypedChars)),
          nameField_(DataField("fName", name_, kTypeText, kNameChars)) {}

    int Attach(uint32_t codeControl, uint32_t nameControl, int32_t* record,
               int (*proc)(int, uint32_t, uint32_t, LookupBlock*)) {
        static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
        if (rt::g_meroWindow != nullptr) {
            rt::g_meroWindow->BindControl(nullptr, codeControl, &codeField_);
            rt::g_meroWindow->BindControl(nullptr, nameControl, &nameField_);
        }
        // The block carries an address and no value, so the caller's record number has to outlive
        // the attached controls.
        const LookupBlock block{record};
        return f_cmbAddUsrCombo_(codeControl, nameControl, kavune::AsComboProc(proc), &block, sizeof block);
    }

    int Proc(int message, uint32_t codeControl, uint32_t nameControl, int32_t& record) {
        switch (message) {
            case kavune::kComboClear:
                record = 0;
                Show({}, codeControl, nameControl);
                return 1;
            case kavune::kComboEdited:
                return CodeTyped(codeControl, nameControl, record);
            case kavune::kComboSelect:
                Choose(codeControl, nameControl, record);
                return 1;
            // A record that is not found blanks both texts but keeps its number, and the answer is
            // 1 instead of 0.
            case kavune::kComboShow: {
                CodeName found;
                const bool known = kind_.byRecord(record, found);
                Show(known ? found : CodeName{}, codeControl, nameControl);
                return known ? 0 : 1;
            }
            default:
                return 0;
        }
    }

private:
    void Show(const CodeName& shown, uint32_t codeControl, uint32_t nameControl) {
        // The kind's own width limits the code: a region's is cut to 2 characters although the
        // control takes 10.
        rt::XStrCopy(code_, shown.code, kind_.codeChars);
        rt::XStrCopy(name_, shown.name, kNameChars);
        if (rt::g_meroWindow == nullptr) return;
        rt::g_meroWindow->RedrawControl(nullptr, codeControl);
        rt::g_meroWindow->RedrawControl(nullptr, nameControl);
    }

    // A known code takes its record; an unknown one opens the list, an empty one leaves all as is.
    int CodeTyped(uint32_t codeControl, uint32_t nameControl, int32_t& record) {
        CodeName found;
        if (kind_.byCode(code_, found)) {
            record = found.record;
            Show(found, codeControl, nameControl);
            return 0;
        }
        // Trimming works on a copy, so the control's buffer keeps the text as typed. Blanks alone
        // count as an empty code and do not open the list.
        std::string typed = code_;
        if (rt::XStrTrim(typed.data())[0] == '\0') return 0;
        Choose(codeControl, nameControl, record);
        return 1;
    }

    void Choose(uint32_t codeControl, uint32_t nameControl, int32_t& record) {
        static rt::Proxy<decl::maltorn::s_Diction_> s_Diction_;
        CodeName row;
        uint16_t today = maltorn::s_GetSrvDateTime_(0);
        MeroFD dateParam = DataField("fdCurDate", &today, kTypeDate);
        MeroFD columns[] = {DataField(kind_.recordColumn, &row.record, kTypeInt32),
                            DataField(kind_.codeColumn, row.code, kTypeText, kind_.codeChars),
                            DataField(kind_.nameColumn, row.name, kTypeText, kNameChars)};
        // The columns write into row as the query moves, so row and the query both have to live
        // until the dialog has closed.
        obligations::NamedQuery rows(kind_.list, {}, {&columns[0], &columns[1], &columns[2]});
        // Added just for a kind whose statement has the date condition; the region list runs
        // without parameters.
        if (kind_.openOnToday) rows.Params().Add(&dateParam);
        if (!rows.Run()) return;
        decl::maltorn::ListDialog dialog{};
        dialog.dataSet = rows.DataSet();
        dialog.one = 1;
        dialog.codeField = &columns[1];
        dialog.nameField = &columns[2];
        dialog.title = "Справочник";
        // Leaving the list without a choice keeps the caller's record and both texts. After a
        // choice, row holds the picked record.
        if (s_Diction_(codeControl, nameControl, &dialog) == 0) return;
        record = row.record;
        Show(row, codeControl, nameControl);
        // Comes after the record has changed, because a control drawn earlier would still show
        // what belongs to the former choice.
        if (rt::g_meroWindow != nullptr) rt::g_meroWindow->RedrawControl(nullptr, kind_.redrawn);
    }

    const LookupKind& kind_;
    char code_[TextBytes(kTypedChars)] = {};
    char name_[TextBytes(kNameChars)] = {};
    MeroFD codeField_;
    MeroFD nameField_;
};

const LookupKind kTreasury = {
    TreasuryByCode, TreasuryByRecord, sql::kOpenTreasuries, "KshDKU_Rcd", "KshDKU_Num", "KshDKU_Name", 10,
    true,           kTreasuryControl};
const LookupKind kRegion = {
    RegionByCode, RegionByRecord, sql::kRegions, "KshRgn_Rcd", "KshRgn_ShrtNum", "KshRgn_Name", 2,
    false,        kRegionControl};

// Built on first use and kept until the program ends, so the addresses bound to the controls stay
// valid.
Lookup& Treasuries() {
    static Lookup lookup(kTreasury);
    return lookup;
}
Lookup& Regions() {
    static Lookup lookup(kRegion);
    return lookup;
}

}  // namespace

int TreasuryLookupProc(int message, uint32_t codeControl, uint32_t nameControl, LookupBlock* block) {
    // Without a block or a record address there is nothing to work on, and the answer is 0, the
    // same as for an unknown message.
    if (block == nullptr || block->record == nullptr) return 0;
    return Treasuries().Proc(message, codeControl, nameControl, *block->record);
}

int RegionLookupProc(int message, uint32_t codeControl, uint32_t nameControl, LookupBlock* block) {
    if (block == nullptr || block->record == nullptr) return 0;
    return Regions().Proc(message, codeControl, nameControl, *block->record);
}

int AttachTreasuryLookup(uint32_t codeControl, uint32_t nameControl, int32_t* record) {
    return Treasuries().Attach(codeControl, nameControl, record, TreasuryLookupProc);
}

int AttachRegionLookup(uint32_t codeControl, uint32_t nameControl, int32_t* record) {
    return Regions().Attach(codeControl, nameControl, record, RegionLookupProc);
}

}  // namespace velta::network
