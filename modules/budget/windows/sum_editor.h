// The sum editor: a small form over a sum and its note. Its creator sets both, runs it and, when the
// user accepted, reads them back.
#pragma once

#include <cstdint>
#include <string>

#include "field_holders.h"
#include "velta/abi/forms.h"

namespace velta::budget {

constexpr char kSumEditorForm[] = "FIN\\wBdjCEdtSm";

class CSelvanCEdtSm final : public MeroBFrame {
public:
    static constexpr uint32_t kSumControl = 0x6000001;
    static constexpr uint32_t kNoteControl = 0x6000002;

    CSelvanCEdtSm(int32_t decimals, const char* form);
    ~CSelvanCEdtSm() = default;
    CSelvanCEdtSm(const CSelvanCEdtSm&) = delete;
    CSelvanCEdtSm& operator=(const CSelvanCEdtSm&) = delete;

    int OnEvent(int event, intptr_t argument) override;

    // The sum in the editor's decimals.
    int64_t Sum() const;
    void SetSum(int64_t sum);
    std::string Note() const { return note_.ValueStr(); }
    void SetNote(const std::string& note) { note_.SetStr(note.c_str()); }
    // Runs the form; 60417 when the user accepted.
    int Run();

private:
    LocFDStr note_{"sEdtAdd", 255};
    LocFDSum sum_;
    LocFDSum shown_;
};

}  // namespace velta::budget
