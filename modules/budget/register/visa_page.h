// The visa page of the budget card: the structure's visas as an outline with a check mark per visa
// set on the budget, the setting and clearing of the current user's visas under the chain rules, and
// a note per visa. The card editor builds the frame; alone, the page builds its own.
#pragma once

#include <cstdint>
#include <string>

#include "base_tree.h"
#include "field_holders.h"
#include "velta/abi/fd.h"
#include "velta/abi/forms.h"
#include "visa_nodes.h"

namespace velta::budget {

constexpr char kVisaPageForm[] = "FIN\\wSelvanVisa1";

class CSelvanVisaAdv : public FT::IOutlineProcessor, public virtual MeroBFrame {
public:
    static constexpr uint32_t kOutlineControl = 0x9000003;
    static constexpr uint32_t kHolderControl = 0x600001F;
    static constexpr uint32_t kNoteControl = 0x6000020;
    // Row styles: a role visa whose role has no user, a visa of the current user.
    static constexpr int kEmptyRoleStyle = 2;
    static constexpr int kOwnVisaStyle = 516;

    CSelvanVisaAdv(int32_t structure, int32_t budget, uint32_t outlineControl, uint32_t holderControl,
                   uint32_t noteControl, uint8_t editable, const char* form);
    ~CSelvanVisaAdv() override;
    CSelvanVisaAdv(const CSelvanVisaAdv&) = delete;
    CSelvanVisaAdv& operator=(const CSelvanVisaAdv&) = delete;

    int32_t ProcessMessage(int32_t code, decl::kavune::OutlineNode* message) override;
    int OnEvent(int event, intptr_t argument) override;

    // The structure's visas with the budget's marks and the current user's roles; run once per form.
    void ReadVisa();
    const VisaNodeMap& Nodes() const { return nodes_; }
    std::string HolderText() const { return fio_.ValueStr(); }
    std::string NoteText() const { return addInf_.ValueStr(); }

protected:
    // The outline's driver over this page's processor; the card editor makes it at its own opening.
    void CreateOutline();
    void ReloadOutline();

private:
    void LoadTree();
    void ShowRow();
    void EditNote();
    void ToggleVisa();
    // The toggle written in one transaction that reads the budget's marks again; false when refused or
    // not saved.
    bool WriteToggle(const TVisaNode& node);
    // The nodes with the budget's marks as the table holds them now; false when they cannot be read.
    bool WithStoredMarks(VisaNodeMap& nodes) const;
    const TVisaNode* CurrentVisa() const;
    void NotSaved();

    int32_t structure_;
    int32_t budget_;
    uint32_t outlineControl_;
    uint32_t holderControl_;
    uint32_t noteControl_;
    uint8_t editable_;
    BFldStrUniq fio_{"m_FIO", 255};
    BFldStrUniq addInf_{"m_AddInf", 255};
    VisaNodeMap nodes_;
    FT::CBaseTree tree_;
    LocFDStr treeCode_{"pWndCD", 150};
    RoleSet roles_;
    void* outline_ = nullptr;
};

}  // namespace velta::budget
