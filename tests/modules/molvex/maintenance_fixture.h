// Organisations of the network over pending rows, with HOLVEN's group rights as a test sets them.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/linker.h"
#include "maltorn/boxes.h"
#include "molvex_fixture.h"
#include "routines_exports.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"

namespace velta::test {

namespace routines = decl::test_molvex_routines;

// HOLVEN's answer per group: the flags of a visible group; a group not listed is not visible.
inline std::map<int32_t, uint32_t> g_groupFlags;
// The return value tells whether the group is visible, and `flags` what may be done with it. The
// two are separate: a group listed with flags 0 answers 1 with no rights, while one not listed
// answers 0.
inline int GroupAccess(int, void*, uint32_t, int32_t group, uint32_t* flags) {
    // find leaves the map as it is; operator[] would add the missing group and make it visible
    // from the next call on.
    const auto found = g_groupFlags.find(group);
    *flags = found != g_groupFlags.end() ? found->second : 0;
    return found != g_groupFlags.end() ? 1 : 0;
}

// KAVUNE's audit lines as "action|type|text|record".
inline std::vector<std::string> g_auditLines;
// The two unnamed numbers are left out of the line, so tests can't check them. `text` must not be
// null, as it is appended to a string.
inline int RecordAudit(int action, int, int documentType, const char* text, int32_t record, int) {
    g_auditLines.push_back(std::to_string(action) + "|" + std::to_string(documentType) + "|" + text + "|" +
                           std::to_string(record));
    return 1;
}

// The registration code, `krk`, `kvk`, degree and opening date are the same for each organisation
// made here. The strings are copied without a length check, so `shortName` must fit its field.
inline network::OrgEdtRecord Organisation(int32_t rcd, int32_t netCode, const char* shortName, int32_t group = 0) {
    // The braces zero the record, so fields not set below are 0 or empty.
    network::OrgEdtRecord edit{};
    edit.org.rcd = rcd;
    edit.org.kpol = netCode;
    edit.org.grpRcd = group;
    std::strcpy(edit.org.edrpou, "12345678");
    std::strcpy(edit.org.shNm, shortName);
    std::strcpy(edit.org.nm, ("Учреждение " + std::to_string(rcd)).c_str());
    std::strcpy(edit.org.krk, "1");
    std::strcpy(edit.org.kvk, "750");
    edit.org.srk = 3;
    edit.org.dtBeg = 54000;
    return edit;
}

class OrganisationMaintenanceTest : public MolvexTest {
protected:
    void SetUp() override {
        StartRoutines();
        // The maps and lines are globals that outlive a test, so they are reset here. Group 5 is
        // visible without any flag, group 6 with the lowest three bits set.
        g_groupFlags = {{5, 0}, {6, 0x7}};
        Host().linker().HostModule("HOLVEN").Add<decl::holven::s_GetAccessGOAdvFlg_, &GroupAccess>();
        g_auditLines.clear();
        Host().linker().HostModule("KAVUNE").Add<decl::kavune::s_CreatePrtLevel1_, &RecordAudit>();
    }
    int Write(const network::OrgEdtRecord& edit, int8_t operation) {
        return Call<routines::f_WritePending_>(&edit, operation);
    }
    // The Yes is queued before the call, so that it is ready when the routine asks for
    // confirmation.
    int Accept(std::vector<int32_t> marked) {
        Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
        return Call<routines::f_AcceptChanges_>(marked.data(), static_cast<uint32_t>(marked.size()), true);
    }
    // An organisation added and accepted.
    void Accepted(const network::OrgEdtRecord& edit) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(Write(edit, 1), 1);
        ASSERT_EQ(Accept({edit.org.rcd}), 1);
    }
    std::vector<std::string> Pending() { return Rows("SELECT OrgEdt_Rcd, OrgEdt_Oper FROM KshOrgEdt ORDER BY 1", 2); }
    std::vector<std::string> Organisations() {
        return Rows("SELECT KshOrg_Rcd, KshOrg_KPOL, KshOrg_ShNm, KshOrg_DtEnd FROM KshOrg ORDER BY 1", 4);
    }
    // Only notes that begin with "hint" are kept, in the order they were written.
    std::vector<std::string> Hints() {
        std::vector<std::string> hints;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.starts_with("hint")) hints.push_back(note);
        return hints;
    }
};

}  // namespace velta::test
