/*
 * Generates postings for every marked document of the register under one operation that the user
 * picks first. RunGroupOperation walks the marks and passes each record to GenerateDocument, which
 * positions the grid, reads the row into its table's shared record buffer, locks it and hands over
 * to the generator for bank documents, commitments or flows. The generators take the document from
 * those buffers rather than from arguments, so a row must be read before its generator is called.
 * The option bits returned with the chosen operation steer each document's generation. Marked
 * flows may then be posted, once the grid and the context byte are restored.
 */
#include "group_operation.h"

#include <cstring>
#include <optional>

#include "commitment_posting_fields.h"
#include "flow_posting_editor.h"
#include "flow_postings.h"
#include "flow_tables.h"
#include "marked_flows.h"
#include "named_query.h"
#include "posting_run.h"
#include "register_grid.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/jorval.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/norgaf.h"
#include "velta/abi/procs/norgai.h"
#include "velta/abi/procs/quentar.h"
#include "velta/indicator.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/procs/peldor.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::dobrant {
namespace {

namespace ob = obligations;
namespace peldor = decl::peldor;
namespace quentar = decl::quentar;

// Both values are bits of Operation::options. This one suppresses the f_Entry_LoadMode_ call made
// for each document and is also handed on to f_Entry_ClearPrwFull_ when the operation is chosen.
constexpr uint8_t kKeepLoadingMode = 0x02;
constexpr uint8_t kCollapseEqual = 0x40;
constexpr uint8_t kCommitmentContext = 9;
constexpr int16_t kCommitmentChoiceGroup = 2;
constexpr uint32_t kOperationsList = 6920;
constexpr uint32_t kCommitmentOperationsList = 6963;
// Added to a bank document's own code to form the kind its postings are stored under: code 5
// becomes 805.
constexpr int16_t kBankDocumentKindBase = 800;
constexpr uint8_t kNothingToPost = 2;
constexpr int kRedrawEvery = 10;
constexpr uint8_t kRussian = 1;
constexpr int16_t kCounterpartyKind = 2;
constexpr int kFieldSectionKind = 9986;
constexpr const char* kFieldDictionary = "FIN\\_URO_PRFD.PIC";

// The context byte of the system information, set for the run and put back at its end.
class ContextByte {
public:
    // The old byte is saved for every group, but replaced only for commitments. Without system
    // information the object does nothing and value() gives 0.
    ContextByte(SystemInfo* info, bool commitments) : info_(info) {
        if (info_ == nullptr) return;
        kept_ = info_->editorByte;
        if (commitments) info_->editorByte = kCommitmentContext;
    }
    // Restoring in the destructor covers the early return as well, when the user chooses no
    // operation.
    ~ContextByte() {
        if (info_ != nullptr) info_->editorByte = kept_;
    }
    // A copy would write the kept byte back a second time, possibly over a value set since.
    ContextByte(const ContextByte&) = delete;
    ContextByte& operator=(const ContextByte&) = delete;
    uint8_t value() const { return info_ != nullptr ? info_->editorByte : 0; }

private:
    SystemInfo* info_;
    uint8_t kept_ = 0;
};

// A record of 0 means that no operation has been chosen; ChooseOperation rejects it.
struct Operation {
    int32_t record = 0;
    uint8_t options = 0;
};

// The fields the group keeps for its life: the currency of a commitment's object and its rate.
struct CommitmentCurrency {
    uint8_t currency = 0;
    int64_t rate = 0;
    // Both descriptors point at members of this same object. Copying the structure would leave the
    // copy's descriptors aimed at the original, so use it only in place.
    MeroFD currencyField = ob::StoredField("val_cd", nullptr, &currency, ob::kByte);
    MeroFD rateField = DataField("pCurs", &rate, ob::kSum, 0, 8);
};
CommitmentCurrency g_currency;

// Every group other than bank documents and commitments counts as flows, here and in DocumentKind,
// ReadCounterparty and GenerateDocument. A new group needs a branch in each of them.
TableDescr* GroupTable(uint8_t group) {
    if (group == kBankDocumentsGroup) return &ob::g_bnkDocRTable;
    if (group == kCommitmentsGroup) return &ob::g_rubRecTable;
    return &g_finFlowTable;
}

int16_t DocumentKind(uint8_t group) {
    if (group == kBankDocumentsGroup) return static_cast<int16_t>(ob::g_bnkDoc.cdDoc + kBankDocumentKindBase);
    if (group == kCommitmentsGroup) return ob::g_rubRec.cdDoc;
    return g_flow.cdDoc;
}

// Reads the group table's row of the record by its key; index 2 of RubRec is the record's own.
bool ReadDocument(uint8_t group, int32_t record) {
    TableDescr* table = GroupTable(group);
    // The key goes into all three buffers although only one table is read, so afterwards the other
    // two hold this record number beside whatever other columns they had.
    ob::g_rubRec.rcd = record;
    ob::g_bnkDoc.rcd = record;
    g_flow.rcd = static_cast<uint32_t>(record);
    rt::XSelectIndex(table, group == kCommitmentsGroup ? 2 : 1);
    return rt::XFastGetKey(table, VELTA_SOURCE_FILE, __LINE__) != 0;
}

// The counterparty's user fields of a flow; a document of another group has none, so an earlier
// flow's set never stays.
void ReadCounterparty(uint8_t group) {
    static rt::Proxy<decl::brisel::s_UF_ReadDatasetAbs_> s_UF_ReadDatasetAbs_;
    static rt::Proxy<decl::brisel::s_UF_ClearDataset_> s_UF_ClearDataset_;
    const bool flows = group != kBankDocumentsGroup && group != kCommitmentsGroup;
    // The user fields live in one shared table buffer, so for bank documents and commitments they
    // are emptied rather than left from an earlier use.
    if (!flows) {
        s_UF_ClearDataset_(&ob::g_ptnRkTable);
        return;
    }
    if (g_flow.cntRcd != 0 && s_UF_ReadDatasetAbs_(0, &ob::g_ptnRkTable, g_flow.cntRcd) == 0)
        s_UF_ClearDataset_(&ob::g_ptnRkTable);
}

// Expects the document already in g_bnkDoc. The analytics and the template fields are set up
// before generation because the templates read them; the parameters are saved last, under the same
// kind as the postings.
void GenerateBankDocument(const Operation& operation) {
    static rt::Proxy<decl::norgaf::f_InitFinAnl_> f_InitFinAnl_;
    static rt::Proxy<decl::norgai::f_FillBnkDocPrwFld_> f_FillBnkDocPrwFld_;
    static rt::Proxy<peldor::f_Entry_GenPrw_> f_Entry_GenPrw_;
    static rt::Proxy<peldor::f_Entry_EndUse_> f_Entry_EndUse_;
    static rt::Proxy<peldor::f_Entry_Collapse_> f_Entry_Collapse_;
    const ob::BnkDocRecord& b = ob::g_bnkDoc;
    const int16_t kind = DocumentKind(kBankDocumentsGroup);
    f_InitFinAnl_(0, 0, b.cdDoc, b.rcd);
    f_FillBnkDocPrwFld_();
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    const uint8_t national = info != nullptr ? info->nationalCurrency : 0;
    f_Entry_GenPrw_(operation.record, ob::FieldOf(ob::g_bnkDocRTable, "BnkDoc_Sm"), national, b.docDat, nullptr, 0,
                    kind, (operation.options & kCollapseEqual) != 0 ? 1 : 0, 0, 0, 0);
    f_Entry_EndUse_(operation.record);
    // Collapsing is asked for twice: the same option bit is a flag of the generation call above
    // and decides whether this separate pass runs after it.
    if ((operation.options & kCollapseEqual) != 0) f_Entry_Collapse_(kind, 0);
    // The braces zero every member that is not assigned below, so no stray values reach the saved
    // parameters.
    PostingParams params{};
    params.docCode = kind;
    params.record = b.rcd;
    params.regNum = b.docNmr;
    params.date = b.docDat;
    params.nationalCurrency = national;
    params.sum = ob::FieldOf(ob::g_bnkDocRTable, "BnkDoc_Sm");
    params.operation = operation.record;
    params.user = info != nullptr ? info->user : 0;
    params.reserved53 = static_cast<uint32_t>(b.jrnRcd);
    static rt::Proxy<peldor::f_Entry_SaveParm_> f_Entry_SaveParm_;
    f_Entry_SaveParm_(&params);
}

// The commitment's fields of "FIN\_URO_PRFD.PIC", generated at rate 1; the stored parameters carry
// the currency of its object and that currency's rate at the commitment's document date.
void GenerateCommitment(const Operation& operation) {
    static rt::Proxy<decl::norgaf::f_InitFinAnl_> f_InitFinAnl_;
    static rt::Proxy<quentar::s_PrgSet_AddFldSectionSpr_> s_PrgSet_AddFldSectionSpr_;
    static rt::Proxy<quentar::s_PrgSet_LoadFldPic_> s_PrgSet_LoadFldPic_;
    static rt::Proxy<peldor::f_Entry_GenPrw_> f_Entry_GenPrw_;
    static rt::Proxy<peldor::f_Entry_EndUse_> f_Entry_EndUse_;
    static rt::Proxy<peldor::f_Entry_Collapse_> f_Entry_Collapse_;
    static rt::Proxy<peldor::f_Entry_SaveParm_> f_Entry_SaveParm_;
    static rt::Proxy<peldor::f_Entry_DelAllTO_> f_Entry_DelAllTO_;
    static rt::Proxy<decl::dezorav::f_GetCurs_> f_GetCurs_;
    ob::RubRecRecord& c = ob::g_rubRec;
    f_InitFinAnl_(0, 0, c.cdDoc, c.rcd);
    // The inner call runs first and returns the section into which the dictionary's fields are
    // loaded.
    s_PrgSet_LoadFldPic_(s_PrgSet_AddFldSectionSpr_(kFieldSectionKind, 1), kFieldDictionary, 0, 1);
    MeroFD* key = ob::FieldOf(ob::g_rubRecTable, "RubRec_Rcd");
    const ob::CommitmentPostingDictionary fields = ob::CommitmentPostingFields();
    // Emptied before the query so that a commitment without a row is generated with blank fields,
    // not with those of the previous one in the run.
    for (MeroFD& field : fields.commitment) rt::XClearFld(&field);
    ob::NamedQuery commitment(sql::kCommitmentPrintFields, {key}, fields.commitment);
    // True only when the query ran and also delivered a row.
    const bool found = commitment.Run() && commitment.Next();
    ob::ReadOrganisationAccounts(sql::kCommitmentAccounts, key, fields.sch, fields.schZbl);
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    const auto quotation = static_cast<int16_t>(info != nullptr ? info->currencyByte : 0);
    // g_currency outlives the call, so it is reset for each commitment. If the currency query
    // below gives no row, the rate is requested for currency 0 and not for the previous object's
    // currency.
    g_currency.currency = 0;
    g_currency.rate = 0;
    {
        // The editor scope is opened only when the commitment's fields were found, but generation
        // goes ahead either way. The enclosing block keeps the scope alive through the parameter
        // saving and the final f_Entry_DelAllTO_ call.
        std::optional<ob::PostingEditorScope> run;
        if (found) run.emplace();
        // Sums are stored as scaled integers: 100,000,000 divided by 10 to the 8th is 1. The
        // descriptor on the next line must therefore keep its 8 decimals.
        int64_t one = 100'000'000;  // the rate 1 with 8 decimals
        MeroFD unitRate = DataField("BnkDoc_ValCur", &one, ob::kSum, 0, 8);
        const uint8_t national = info != nullptr ? info->nationalCurrency : 0;
        // Generation works in the national currency at the unit rate and is dated dtDBg. The
        // object's currency is looked up only afterwards, so it affects the saved parameters and
        // not this call.
        f_Entry_GenPrw_(operation.record, ob::FieldOf(ob::g_rubRecTable, "RubRec_DcSm"), national, c.dtDBg, &unitRate,
                        quotation, c.cdDoc, (operation.options & kCollapseEqual) != 0 ? 1 : 0, 0, 0, 0);
        f_Entry_EndUse_(operation.record);
        if ((operation.options & kCollapseEqual) != 0) f_Entry_Collapse_(c.cdDoc, 0);
        MeroFD* objectKey = ob::FieldOf(ob::g_rubRecTable, "RubRec_RcdOU");
        ob::NamedQuery currency(sql::kObjectCurrency, {objectKey}, {&g_currency.currencyField});
        if (currency.Run()) currency.Next();
        // The rate is taken at dcDate, whereas the postings and the parameters carry dtDBg. When
        // the two dates differ, the stored rate belongs to the former.
        f_GetCurs_(&g_currency.currency, quotation, c.dcDate, &g_currency.rateField);
        PostingParams params{};
        params.docCode = c.cdDoc;
        params.record = c.rcd;
        params.regNum = c.dcCd;
        params.date = c.dtDBg;
        params.nationalCurrency = g_currency.currency;
        params.sum = ob::FieldOf(ob::g_rubRecTable, "RubRec_DcSm");
        params.operation = operation.record;
        // This is a pointer, not a value. It refers to the namespace-level g_currency, so it stays
        // valid after the function returns, which the local unitRate would not.
        params.rate = &g_currency.rateField;
        params.secondKind = kCounterpartyKind;
        params.secondValue = c.kAgRcd;
        params.user = info != nullptr ? info->user : 0;
        f_Entry_SaveParm_(&params);
        f_Entry_DelAllTO_();
    }
}

void GenerateFlow(const Operation& operation) {
    static rt::Proxy<peldor::f_Entry_SaveParm_> f_Entry_SaveParm_;
    // The accounts are loaded before generation, which fills its fields from the flow in the
    // buffer.
    LoadFlowAccounts(PaidFlowOf());
    // The two true values ask for generation now and say that g_flow already holds the row, since
    // ReadDocument has just read it. The null generator fits because no editor is waiting for one.
    GenFlowPostings(g_flow.cdDoc, static_cast<int32_t>(g_flow.rcd), {true, operation.record, true}, nullptr);
    PostingParams params = FlowPostingParams();
    // FlowPostingParams describes the flow itself; the operation chosen for the group replaces
    // whatever operation it carries.
    params.operation = operation.record;
    f_Entry_SaveParm_(&params);
}

// One marked document; false when it is gone and not counted.
bool GenerateDocument(uint8_t group, int32_t record, const Operation& operation, int* counted) {
    static rt::Proxy<decl::norgaf::f_InitFinAnl_> f_InitFinAnl_;
    static rt::Proxy<decl::norgaf::f_InitFinSFUsrFunc_> f_InitFinSFUsrFunc_;
    static rt::Proxy<peldor::f_Entry_Link_> f_Entry_Link_;
    static rt::Proxy<peldor::f_Entry_Trans_> f_Entry_Trans_;
    static rt::Proxy<peldor::f_Entry_LoadMode_> f_Entry_LoadMode_;
    static rt::Proxy<peldor::f_Entry_ClearPrwFull_> f_Entry_ClearPrwFull_;
    const bool flows = group != kBankDocumentsGroup && group != kCommitmentsGroup;
    // A record missing from the grid or from its table is dropped before the counter moves, so the
    // indicator can end below the number of marks. Positioning comes first because g_row.mark is
    // consulted further down.
    if (!PositionOnRow(record) || !ReadDocument(group, record)) return false;
    // Redraws at 10, 20, 30 and so on. Documents skipped below for their mark or a failed lock
    // have already been counted.
    if (++*counted % kRedrawEvery == 0) CIndic::Redraw(*counted);
    // Only flows have their analytics set up here; the other two generators call f_InitFinAnl_
    // themselves.
    if (flows) {
        f_InitFinAnl_(0, record, g_flow.cdDoc, g_flow.docRcd);
        f_InitFinSFUsrFunc_(0, record);
    }
    ReadCounterparty(group);
    f_Entry_Link_(0);
    f_Entry_Trans_(operation.record, 0);
    // Tested before locking, so this return has no lock to release. The result is true because the
    // document exists and was counted.
    if (g_row.mark == kNothingToPost) return true;
    TableDescr* table = GroupTable(group);
    // A document that cannot be locked is passed over without a message, and the run goes on with
    // the next mark.
    if (maltorn::s_LockRecordAbsPrm_(table, record, VELTA_SOURCE_FILE, __LINE__) == 0) return true;
    const int16_t kind = DocumentKind(group);
    if ((operation.options & kKeepLoadingMode) == 0) f_Entry_LoadMode_(kind, record, operation.record, 1, 0, 0);
    if (group == kBankDocumentsGroup) {
        GenerateBankDocument(operation);
    } else if (group == kCommitmentsGroup) {
        GenerateCommitment(operation);
    } else {
        GenerateFlow(operation);
    }
    // Runs after whichever generator was used, while the record is still locked. Any new return
    // added between the lock and the unlock would have to release the record itself.
    f_Entry_ClearPrwFull_(0, kind, 0, 1, 1, 0);
    maltorn::s_UnlockRecordAbsPrm_(table, record, VELTA_SOURCE_FILE, __LINE__);
    return true;
}

// Gives no value when the user selects nothing, when the record ends up 0, or when f_Entry_Trans_
// returns 0 for the operation. The caller then leaves all documents untouched.
std::optional<Operation> ChooseOperation(uint8_t group, const ContextByte& context) {
    static rt::Proxy<decl::lantem::f_SelectSto_> f_SelectSto_;
    static rt::Proxy<decl::lantem::f_OperateSto_> f_OperateSto_;
    static rt::Proxy<peldor::f_Entry_ClearPrwFull_> f_Entry_ClearPrwFull_;
    static rt::Proxy<peldor::f_Entry_Link_> f_Entry_Link_;
    static rt::Proxy<peldor::f_Entry_Trans_> f_Entry_Trans_;
    const bool commitments = group == kCommitmentsGroup;
    // Commitments use their own choice group and list; for the rest the register's group number
    // serves directly as the choice group.
    int16_t choiceGroup = commitments ? kCommitmentChoiceGroup : static_cast<int16_t>(group);
    Operation operation;
    if (f_SelectSto_(context.value(), &choiceGroup, 0, 0, 0, &operation.record, 0,
                     commitments ? kCommitmentOperationsList : kOperationsList, 0) == 0)
        return std::nullopt;
    // The call takes an address, so it gets a local copy and cannot change the system
    // information's byte through it.
    uint8_t contextByte = context.value();
    // Fills the options that guide the whole run. It also receives the record by address, which is
    // why the record is checked for 0 again below, after a successful selection.
    f_OperateSto_(&contextByte, 0, 0, 0, &operation.record, 1, 0, 0, &operation.options, 0);
    // The masked option is passed as it stands, so the argument is 2 or 0, not 1 or 0.
    f_Entry_ClearPrwFull_(operation.record, 0, 0, 1, operation.options & kKeepLoadingMode, 0);
    f_Entry_Link_(0);
    if (operation.record == 0 || f_Entry_Trans_(operation.record, 0) == 0) return std::nullopt;
    return operation;
}

}  // namespace

const char* GroupOperationTitle(uint8_t language) {
    return language == kRussian ? "Выпоняется групповая операция..." : "Виконується групова операція...";
}

// False means only that nothing was marked. A cancelled choice of operation also returns true, so
// the result does not show that postings were generated.
bool RunGroupOperation(uint8_t group, uint16_t firstOpenDate) {
    static rt::Proxy<quentar::s_SizeMarker_> s_SizeMarker_;
    static rt::Proxy<quentar::s_GetFirstMarkRcd_> s_GetFirstMarkRcd_;
    static rt::Proxy<quentar::s_GetNextMarkRcd_> s_GetNextMarkRcd_;
    static rt::Proxy<decl::jorval::f_Ssu_GetInfo_> f_Ssu_GetInfo_;
    const int marks = s_SizeMarker_(kMarkedFlows, 1);
    if (marks <= 0) return false;
    SystemInfo* info = maltorn::s_GetDornInfo_();
    bool post = false;
    {
        // The block ends the context's life before PostMarkedFlows is called, so posting sees the
        // original context byte again.
        const ContextByte context(info, group == kCommitmentsGroup);
        const std::optional<Operation> operation = ChooseOperation(group, context);
        if (!operation) return true;
        // GenerateDocument moves the grid to each marked row, so the current record is noted here
        // for the return after the refresh; 0 stands for an empty grid.
        const int32_t current = GridHasRow() ? g_row.rcd : 0;
        RememberRow();
        {
            CIndic indicator(GroupOperationTitle(info != nullptr ? info->language : kRussian), marks);
            int counted = 0;
            int32_t record = 0;
            // One failed document does not stop the others, because the result of GenerateDocument
            // is ignored.
            for (uint8_t more = s_GetFirstMarkRcd_(kMarkedFlows, &record); more != 0;
                 more = s_GetNextMarkRcd_(kMarkedFlows, &record))
                GenerateDocument(group, record, *operation, &counted);
            // Shows the final count, which the step of ten would otherwise miss: with 23 documents
            // the last redraw in the loop was at 20.
            CIndic::Redraw(counted);
            CIndic::Close();
        }
        RefreshGrid();
        RepositionOnRow(current);
        const decl::jorval::PostingSettings* settings = f_Ssu_GetInfo_();
        // Posting follows only for flows, and only when the settings are available and
        // keepGenerated is 0. The decision is made inside the block but carried out after it.
        post = group != kBankDocumentsGroup && group != kCommitmentsGroup && settings != nullptr &&
               settings->keepGenerated == 0;
    }
    if (post) PostMarkedFlows(true, firstOpenDate);
    return true;
}

}  // namespace velta::dobrant
