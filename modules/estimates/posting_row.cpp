// Posting or viewing one detail row in PELDOR's postings editor, and the editor's regeneration of
// the row's postings.
#include <string>

#include "estimate_tables.h"
#include "ledger_run.h"
#include "obligation_tables.h"
#include "posting.h"
#include "posting_common.h"
#include "stop_question.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/quentar.h"
#include "velta/abi/utf8.h"
#include "velta/boxes.h"
#include "velta/dates.h"
#include "velta/fields.h"
#include "velta/indicator.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::estimates {

namespace {

namespace peldor = decl::peldor;
namespace quentar = decl::quentar;

constexpr uint32_t kCertificateKinds = 1967370;
constexpr uint8_t kUkrainian = 2;
constexpr int kViewMode = 0;
constexpr int kNewMode = 3;

rt::Proxy<peldor::f_Entry_Load_> f_Entry_Load_;
rt::Proxy<peldor::f_Entry_EditOpr_> f_Entry_EditOpr_;
rt::Proxy<peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;

// The comment of a certificate without one names its kind, date and number in Ukrainian, whatever
// language the user works in.
std::string CertificateComment() {
    static rt::Proxy<quentar::s_StoreLngSpr_> s_StoreLngSpr_;
    static rt::Proxy<quentar::s_SetLngSpr_> s_SetLngSpr_;
    static rt::Proxy<quentar::s_RestLngSpr_> s_RestLngSpr_;
    // A comment typed by the user is used unchanged.
    if (g_kshChanges.cmt[0] != '\0') return g_kshChanges.cmt;
    char kind[TextBytes(255)] = "";
    // The dictionary language is shared state: it is stored, switched for the one lookup and
    // restored straight after, so that later lookups still answer in the user's language.
    s_StoreLngSpr_();
    s_SetLngSpr_(kUkrainian);
    rt::StrFormSpr(kCertificateKinds, g_kshChanges.sprType, kind, sizeof kind);
    s_RestLngSpr_();
    char date[TextBytes(40)] = "";
    // The date text ends with the number sign and the certificate number is joined to it without a
    // space, so a number of 7 ends the comment with "№7".
    rt::XSPrintf(date, sizeof date, "%v №", static_cast<int>(g_kshChanges.dt));
    return std::string(kind) + " від " + date + g_kshChanges.portion;
}

// 1 January of the certificate's date's year, or of the estimate's year.
uint16_t RowPostingDate(const PostingKind& kind) {
    // One of the two variables receives the result, depending on the kind: a change reads a whole
    // date, an estimate just a year.
    int16_t year = 0;
    uint16_t date = 0;
    MeroFD yearField = DataField("pDtPrwTervaneYear", &year, kTypeInt16);
    MeroFD dateField = DataField("pDtPrwKshChngYear", &date, kTypeDate);
    obligations::NamedQuery query(kind.change ? sql::kChangeDate : sql::kEstimateYear,
                                  {obligations::FieldOf(*kind.header, kind.headerColumn)},
                                  {kind.change ? &dateField : &yearField});
    // A failed query and a missing header row both give the date 0, which the callers pass on
    // unchecked.
    if (!query.Run() || !query.Next()) return 0;
    // A certificate dated 15 March 2024 gives 1 January 2024, as does an estimate whose year is
    // 2024.
    return kind.change ? rt::XYearBegin(date) : rt::XDateMake(1, 1, year);
}

// Gives 0 while the system information is unavailable, as Currency does.
uint32_t User() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr ? info->user : 0;
}

uint8_t Currency() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr ? info->nationalCurrency : 0;
}

// The row's postings kept by the editor go to the ledger under their parameter block.
void StoreEditedRow(const PostingKind& kind, int32_t row, uint16_t date, int32_t handle) {
    static rt::Proxy<peldor::f_Entry_LoadDoc_> f_Entry_LoadDoc_;
    // The count is also what refreshes DocumentSum: the editor may have changed the postings, and
    // the total saved with the parameters below must be that of the postings now in the table.
    // With no postings left, neither parameters nor ledger entries are written.
    if (CountGeneratedPostings(DocumentSum()) == 0) return;
    const obligations::LedgerDocument document = LedgerDocumentOf(kind);
    obligations::SaveRowParams(document, row, date, DocumentSum(), handle);
    uint32_t user = User();
    // The ledger exchange of a change runs under the certificate's own date, while its parameters
    // above keep the first day of the year. An estimate uses the one date for both.
    obligations::LedgerExchange exchange(document, kind.change ? g_kshChanges.dt : date, &user);
    if (exchange.Begin(row)) f_Entry_LoadDoc_();
}

// Has two ways through. A non-zero state with a row shows the stored postings in view mode and
// changes nothing in the ledger. Otherwise the user confirms, the postings are regenerated into
// the default storage place, loaded and edited, and what remains goes to the ledger through
// StoreEditedRow. The result is the low byte of the editor's answer, or 0 when the user declines.
int PostRow(const PostingKind& kind, uint8_t state, PostingGenerator regenerate) {
    const auto row = static_cast<int32_t>(g_kshTmpD.parRcd);
    // CountGeneratedPostings leaves the sum alone when it cannot open its table, so a total from
    // an earlier row would otherwise reach the editor.
    rt::XClearFld(DocumentSum());
    const std::string comment = kind.change ? CertificateComment() : std::string(g_tervane.nm);
    const uint16_t date = RowPostingDate(kind);
    // The editor's parameter is a non-const pointer, hence the cast.
    char* number = const_cast<char*>(DocumentNumber(kind));
    if (state != 0 && row != 0) {
        int32_t none = 0;
        f_Entry_Load_(kind.docCode, *kind.headerRecord, 0, row);
        // Called for the total it puts into DocumentSum, which the editor takes below; the count
        // is not needed. It has to follow the load.
        CountGeneratedPostings(DocumentSum());
        return f_Entry_EditOpr_(kViewMode, kind.docCode, number, date, Currency(), 0, nullptr, DocumentSum(),
                                comment.c_str(), kind.storageKind, &none, nullptr, *kind.headerRecord, row) &
               0xFF;
    }
    // Asked before the environment is linked, so declining has nothing to undo.
    if (rt::XQueryBoxStr("Проведение в главную книгу", "Провести строку в главную книгу?", 0, 0) !=
        decl::maltorn::kAnswerYes)
        return 0;
    rt::XEnvLink();
    int result = 0;
    {
        // The inner block ends the kept site's lifetime before the environment is unlinked.
        obligations::KeptSite site;
        obligations::StoragePlace place =
            obligations::DefaultStoragePlace(0, kind.storageKind).value_or(obligations::StoragePlace{});
        // Without a default storage place the handle is 0 and regeneration is skipped; the editor
        // still opens on what the load finds.
        if (place.handle != 0) regenerate(place.handle);
        // A row for which the status call answers non-zero opens in view mode (0), any other as
        // new (3).
        const int mode = f_Entry_GetDocStt_(kind.docCode, *kind.headerRecord, row) != 0 ? kViewMode : kNewMode;
        // Loads after the regeneration, so that the editor receives the fresh postings.
        f_Entry_Load_(kind.docCode, *kind.headerRecord, 0, row);
        // The editor also gets the regeneration callback and the address of the handle, so the
        // handle is read again afterwards when the row is stored.
        result = f_Entry_EditOpr_(static_cast<uint32_t>(mode), kind.docCode, number, date, Currency(), 0, nullptr,
                                  DocumentSum(), comment.c_str(), kind.storageKind, &place.handle, regenerate,
                                  *kind.headerRecord, row) &
                 0xFF;
        StoreEditedRow(kind, row, date, place.handle);
    }
    rt::XEnvUnlink();
    return result;
}

// The site fields are filled as a run fills them: the templates must not read what the last run
// left, or nothing after start-up.
int RegenerateRow(const PostingKind& kind, int32_t handle, int linkMode) {
    // Serves both PostRow, before the editor opens, and the editor itself as a callback. Linking,
    // the transaction call, generation, collapsing and ending the use follow in that order, and
    // the use is ended even when the transaction call answers 0. A negative linkMode means the
    // mode is taken from the storage place.
    static rt::Proxy<peldor::f_Entry_Link_> f_Entry_Link_;
    static rt::Proxy<peldor::f_Entry_Trans_> f_Entry_Trans_;
    static rt::Proxy<peldor::f_Entry_ClearPrwFull_> f_Entry_ClearPrwFull_;
    static rt::Proxy<peldor::f_Entry_Collapse_> f_Entry_Collapse_;
    static rt::Proxy<peldor::f_Entry_EndUse_> f_Entry_EndUse_;
    obligations::StoragePlace place{handle, 0};
    obligations::OperateStoragePlace(place);
    f_Entry_Link_(linkMode < 0 ? place.LinkMode() : linkMode);
    int result = 0;
    if (f_Entry_Trans_(handle, 0) != 0) {
        PostingRows rows(kind, kind.rows->regeneration);
        rt::ScopeState state(kind.header, 1);
        rt::XSetIndex(kind.header, 1, __FILE_NAME__, __LINE__);
        rt::XGetKey(kind.header, __FILE_NAME__, __LINE__);
        if (rows.Run()) {
            obligations::KeptSite site;
            FillRunSiteFields();
            rt::XInitIndicDfm("Ждите. Идет формирование ...", static_cast<int32_t>(rows.Count()));
            const bool central = obligations::CentralManagement();
            while (rows.Next()) {
                // Asked before a row is touched, so a stop never falls between clearing a row and
                // generating it. Rows already done stay generated, and the indicator is closed and
                // the postings collapsed as after a full pass.
                if (obligations::StopRequested()) {
                    result = 2;
                    break;
                }
                // Under central management rows may belong to different sites, so the site is
                // switched for each row; KeptSite spans the loop.
                if (central) site.Set(rows.site());
                // Clearing comes first: after the generation it would reach the new postings as
                // well.
                f_Entry_ClearPrwFull_(handle, kind.docCode, 0, 1, place.KeepFlag(), rows.row());
                kind.generate(handle);
            }
            CIndic::Close();
        }
        f_Entry_Collapse_(kind.docCode, 0);
    }
    // The low byte of the answer is replaced by this function's own result and the higher bits are
    // kept: 0x0101 with a stop (2) becomes 0x0102.
    return (f_Entry_EndUse_(handle) & ~0xFF) | result;
}

}  // namespace

// The -1 leaves the link mode to the storage place.
int RegenChangeRowPostings(int32_t handle) { return RegenerateRow(kChangePosting, handle, -1); }
// The estimate's regeneration links with 0 whatever the place's flag.
int RegenEstimateRowPostings(int32_t handle) { return RegenerateRow(kEstimatePosting, handle, 0); }

// The regeneration function passed here must be of the same kind as the posting, since the editor
// calls it back with nothing but a handle.
int PostChangeRow(uint8_t state) { return PostRow(kChangePosting, state, RegenChangeRowPostings); }
int PostEstimateRow(uint8_t state) { return PostRow(kEstimatePosting, state, RegenEstimateRowPostings); }

}  // namespace velta::estimates
