// The detail windows run headless over estimate 1 of network code 63, whose organisation 17 belongs
// to the site; KEKV 80 has 81 and 82 as children.
#pragma once

#include "tervane_fixture.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/forms.h"
#include "windows/window_system.h"

namespace velta::test {
constexpr const char* kSaveQuestion = "Внимание! | Сохранить внесенные изменения?";

class DetailWindowTest : public TervaneTest {
protected:
    void SetUp() override {
        Start();
        State().values->myNetCd = 63;
        Database().Execute(
            "CREATE TABLE IF NOT EXISTS KshOrg (bookmark INTEGER PRIMARY KEY, KshOrg_Rcd INTEGER, KshOrg_GrpRcd "
            "INTEGER, KshOrg_KRK INTEGER);"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_GrpRcd, KshOrg_KRK) VALUES (17, 0, 63);"
            "INSERT INTO payek (PayEK_Rcd, PayEK_RcdPar, payek_cd) VALUES (80, 0, '2210'), (81, 80, '2211'),"
            " (82, 80, '2212');"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Detail, Tervane_KRK) VALUES (1, 0, 63)");
        State().header->rcd = 1;
        State().header->krk = 63;
    }
    host::UiScript& Script() { return Host().windows().script(); }
    // The boxes shown after the first `shown` ones, a failed statement's report without its origin.
    std::vector<std::string> ReportedSince(size_t shown) const {
        std::vector<std::string> texts = BoxTextsSince(shown);
        for (std::string& text : texts) text = text.substr(0, text.find("\n\n"));
        return texts;
    }
};

}  // namespace velta::test
