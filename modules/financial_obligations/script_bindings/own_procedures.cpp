/*
 * Adapts script calls that need their arguments converted or collected before the real procedure
 * can run. Each entry point gets an array of cells and reads them by position as text, number,
 * date or field pointer. No count comes with the array, so the script signature must supply every
 * cell that is read. The two analytics entries differ only in which date they request and share
 * one static code field.
 */
#include "own_procedures.h"

#include "procedures/hadrel.h"
#include "procedures/ludran.h"
#include "procedures/sarvin.h"
#include "script_bindings/binding.h"
#include "settlements/journal_script.h"
#include "velta/abi/procs/gribal.h"
#include "velta/abi/utf8.h"
#include "velta/query.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::brasko::bindings {
namespace {

const char* TextAt(uintptr_t cell) { return reinterpret_cast<const char*>(cell); }

// A text that may be null, cut to its characters.
void CopyCut(char* target, const char* text, size_t characters) {
    // Ends the target first, so a null text gives an empty string.
    target[0] = '\0';
    if (text != nullptr) rt::XStrCopy(target, text, characters);
}

char g_codeText[TextBytes(125)];
MeroFD g_code = DataField("_SprCd", g_codeText, kTypeText, 125);

enum class Validity { Begin, End };

uintptr_t AnalyticsDate(const uintptr_t* cells, Validity which) {
    static rt::Proxy<decl::gribal::s_SprF2_GetCdN_> s_SprF2_GetCdN_;
    static rt::Proxy<decl::hadrel::f_XReadAnlNmEx_> f_XReadAnlNmEx_;
    const char* code = TextAt(cells[1]);
    rt::XSetFldText(&g_code, code != nullptr ? code : "");
    const char* name = TextAt(cells[0]);
    int32_t dictionary = name != nullptr ? s_SprF2_GetCdN_(name) : 0;
    // Only a number that was found is shifted: 5 becomes 1005, while 0 stays 0.
    if (dictionary != 0) dictionary += 1000;
    int32_t entry = 0;
    // Stays 0, and is answered as 0, if the procedure writes no date. Just one of the two date
    // pointers below is set.
    uint16_t date = 0;
    f_XReadAnlNmEx_(dictionary, &entry, &g_code, 0, 0, 1, 0, which == Validity::Begin ? &date : nullptr,
                    which == Validity::End ? &date : nullptr);
    return date;
}

}  // namespace

uintptr_t ExecScript(const uintptr_t* cells) {
    if (const char* text = TextAt(cells[0])) rt::ExecScript(text);
    return 1;
}

uintptr_t FillSettlementsJournal(const uintptr_t* cells) {
    return ScriptCell(FILL_OBR_ACCPLTCNT(static_cast<uint16_t>(cells[0]), static_cast<uint16_t>(cells[1]),
                                         TextAt(cells[2]), static_cast<int16_t>(cells[3])));
}

uintptr_t CreateTable(const uintptr_t* cells) {
    static rt::Proxy<decl::sarvin::f_FclTbl_FindTemplate_> f_FclTbl_FindTemplate_;
    static rt::Proxy<decl::ludran::f_EditTableProperty_> f_EditTableProperty_;
    decl::ludran::TableRequest request{};
    request.kind = 3;
    request.templateId = f_FclTbl_FindTemplate_(reinterpret_cast<MeroFD*>(cells[0]));
    request.date = static_cast<uint16_t>(cells[1]);
    // The limits 9 and 21 match the TextBytes sizes of code and name in TableRequest and must
    // change with them.
    CopyCut(request.code, TextAt(cells[2]), 9);
    CopyCut(request.name, TextAt(cells[3]), 21);
    request.flag = static_cast<uint8_t>(cells[4]);
    request.setting = static_cast<int16_t>(cells[5]);
    return ScriptCell(f_EditTableProperty_(0, &request));
}

uintptr_t AnalyticsDateBegin(const uintptr_t* cells) { return AnalyticsDate(cells, Validity::Begin); }
uintptr_t AnalyticsDateEnd(const uintptr_t* cells) { return AnalyticsDate(cells, Validity::End); }

}  // namespace velta::brasko::bindings
