/*
 * Runs the budget card's visa page as a form of its own and keeps a text of what it draws, and
 * judges the chain rules on visas given as text. DrawnVisaPage hands each event on to the card's
 * page class and adds a line for an outline row being styled; VisaPage copies those lines out once
 * the form has ended, while OpenVisaPage drops them. VisaChain needs no form: it parses nodes and
 * asks VisaChainAllows.
 */
#include "visa_routines.h"

#include <sstream>
#include <string>

#include "form_runs.h"
#include "velta/module.h"
#include "velta/text.h"
#include "visa_nodes.h"
#include "visa_page.h"
#include "window_variables.h"

namespace velta::test_quilmar {

namespace {

namespace bdj = velta::budget;

// The page as the card editor would hold it, telling each row it draws.
class DrawnVisaPage final : public bdj::CSelvanVisaAdv {
public:
    DrawnVisaPage(int32_t structure, int32_t budget, uint8_t editable)
        : MeroBFrame(bdj::kVisaPageForm, &rt::g_meroModule),
          CSelvanVisaAdv(structure, budget, kOutlineControl, kHolderControl, kNoteControl, editable,
                         bdj::kVisaPageForm) {}

    // The base class answers first, because the line is put together from what it leaves in
    // HolderText, g_bdjChk and NoteText. A row drawn again adds another line.
    int OnEvent(int event, intptr_t argument) override {
        const int answer = CSelvanVisaAdv::OnEvent(event, argument);
        if (event == kEventRowStyle && static_cast<uint32_t>(argument) == kOutlineControl)
            drawn += HolderText() + "|" + std::to_string(bdj::g_bdjChk) + "|" + NoteText() + "\n";
        return answer;
    }

    std::string drawn;
};

}  // namespace

int32_t VisaPage(int32_t structure, int32_t budget, int32_t editable, char* out, uint32_t size) {
    DrawnVisaPage page(structure, budget, static_cast<uint8_t>(editable));
    const int32_t end = bdj::XRunFormEx(&page, &rt::g_meroModule);
    rt::XStrCopy(out, page.drawn.c_str(), size - 1);
    return end;
}

int32_t OpenVisaPage(int32_t structure, int32_t budget, int32_t editable) {
    DrawnVisaPage page(structure, budget, static_cast<uint8_t>(editable));
    return bdj::XRunFormEx(&page, &rt::g_meroModule);
}

int32_t VisaChain(const char* visas, int32_t visa) {
    bdj::VisaNodeMap nodes;
    std::istringstream all{std::string(visas)};
    std::string row;
    while (std::getline(all, row, ';')) {
        std::istringstream words(row);
        bdj::TVisaInfo info;
        int32_t withUsers = 0, set = 0;
        // A piece without four numbers is passed over, such as the empty one between two
        // semicolons.
        if (!(words >> info.rcd >> info.own >> withUsers >> set)) continue;
        // Each visa is made a role visa, so "2 1 0 1" is visa 2 under visa 1, a role without
        // users, set.
        info.isRole = 1;
        info.roleUsrPresent = static_cast<uint8_t>(withUsers);
        info.visa = static_cast<uint8_t>(set);
        const bdj::TVisaNode node = bdj::MakeVisaNode(info, "");
        nodes.emplace(node.id, node);
    }
    return bdj::VisaChainAllows(nodes, static_cast<uint32_t>(visa)) ? 1 : 0;
}

}  // namespace velta::test_quilmar
