// The note dialog of a visa: the visa's code and its note on the budget, ended with OK or cancel.
#pragma once

#include <cstdint>

#include "field_holders.h"
#include "velta/abi/forms.h"
#include "velta/query.h"

namespace velta::budget {

constexpr char kVisaNoteForm[] = "FIN\\wSelvanUVisaEd";

class CSelvanUVisa final : public MeroBFrame {
public:
    static constexpr uint32_t kGrid = 0x9000001;
    static constexpr uint32_t kCodeControl = 0x600000B;
    static constexpr uint32_t kNameControl = 0x600000C;
    static constexpr uint32_t kVisaCodeControl = 0x60000C8;
    static constexpr uint32_t kNoteControl = 0x60000C9;
    static constexpr int32_t kNoteChars = 500;

    explicit CSelvanUVisa(const char* form);
    ~CSelvanUVisa() = default;
    CSelvanUVisa(const CSelvanUVisa&) = delete;
    CSelvanUVisa& operator=(const CSelvanUVisa&) = delete;

    int OnEvent(int event, intptr_t argument) override;

    void SetVisaCode(const std::string& code) { visaCode_.SetStr(code.c_str()); }
    void SetNote(const std::string& note) { note_.SetStr(note.c_str()); }
    std::string Note() const { return note_.ValueStr(); }

private:
    static constexpr int kRoleStyle = 516;

    BFldLongUniq holder_{"m_Rcd"};
    BFldByteUniq role_{"m_Role"};
    LocFDStr code_{"m_Cd", 50};
    LocFDStr name_{"m_Nm", 255};
    LocFDStr visaCode_{"m_UAddCd", 50};
    LocFDStr note_{"m_AddInfo", kNoteChars};
    // The holders the dialog also lists to choose from.
    rt::TSimpleQuery holders_;
};

}  // namespace velta::budget
