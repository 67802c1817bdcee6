#include "payment_selection.h"

#include <cmath>
#include <deque>
#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "flow_documents.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/norgai.h"

namespace velta::host {

namespace {

namespace norgai = decl::norgai;

// The choices queued for the host that runs; registering the procedures starts an empty queue.
std::deque<int32_t> g_choices;

storage::Connection& Store() { return Host::Current()->tables().Catalogue().WorkConnection(); }

void Note(const std::string& text) { Host::Current()->transcript().Note("NORGAI " + text); }

// The payment's amount in the field's scale; false when the row is missing or the field no sum.
bool ReadAmount(int32_t payment, MeroFD* amount) {
    if (amount == nullptr || amount->type != kTypeSum || amount->storage == nullptr) return false;
    storage::Statement row = Store().Prepare("SELECT BnkDoc_Sm FROM BnkDocR WHERE BnkDoc_Rcd = ?");
    row.Bind(1, int64_t{payment});
    if (!row.Step()) return false;
    const storage::SqlValue value = row.Column(0);
    double sum = 0;
    if (const auto* real = std::get_if<double>(&value)) sum = *real;
    if (const auto* integer = std::get_if<int64_t>(&value)) sum = static_cast<double>(*integer);
    *static_cast<int64_t*>(amount->storage) = std::llround(sum * std::pow(10.0, amount->decimals));
    return true;
}

int SelectPayment(int command, int, int, void* request) {
    if (command == decl::kavune::kComboShow) return AnswerFlowRequest(request);
    auto* block = static_cast<norgai::DocSelFinBlock*>(request);
    if (g_choices.empty() || block == nullptr || block->chosen == nullptr) return 0;
    const int32_t payment = g_choices.front();
    g_choices.pop_front();
    *block->chosen = payment;
    try {
        if (!ReadAmount(payment, block->amount))
            Note("b_DocSelFinProc_: no amount of payment " + std::to_string(payment));
    } catch (const storage::StorageError& error) {
        Note(std::string("b_DocSelFinProc_: ") + error.what());
    }
    return 1;
}

// In the caller's transaction when one is open, so that its rollback takes the deletion back.
uint8_t DeleteAnalytics(int16_t docKind, int32_t document, int32_t) {
    try {
        Store()
            .Prepare("DELETE FROM FinAnl WHERE FinAnl_CdDoc = ? AND FinAnl_DocRcd = ?")
            .Bind(1, int64_t{docKind})
            .Bind(2, int64_t{document})
            .Run();
        return 1;
    } catch (const storage::StorageError& error) {
        Note(std::string("f_DelFinAnl_: ") + error.what());
        return 0;
    }
}

// The change protocol: each step only answers done; the call log keeps it.
int ProtocolStep() { return 1; }
int ProtocolStepWith(int) { return 1; }
int ProtocolStepFor(int32_t) { return 1; }
// The documents a flow is based on, by the table that keeps them and the user-field set named after it.
struct BaseDocuments {
    const char* dataSet;
    const char* find;  // ?1 the record, ?2 the kind
};
constexpr BaseDocuments kBaseDocuments[] = {
    {"BnkDocR", "SELECT 1 FROM BnkDocR WHERE BnkDoc_Rcd = ?1 AND BnkDoc_CdDoc = ?2"},
    {"CashDocR", "SELECT 1 FROM CashDocR WHERE CashDoc_Rcd = ?1 AND CashDoc_CdDoc = ?2"},
    {"AvnR", "SELECT 1 FROM avnr WHERE Avn_Rcd = ?1 AND ?2 = 12"},  // advance reports are of kind 12
    {"RubRec", "SELECT 1 FROM RubRec WHERE RubRec_Rcd = ?1 AND RubRec_CdDoc = ?2"},
};

// A table the catalogue lacks keeps no document; the note says which.
const char* BaseDocumentSet(int32_t document, int16_t docKind) {
    for (const BaseDocuments& documents : kBaseDocuments) {
        try {
            if (Store().Prepare(documents.find).Bind(1, int64_t{document}).Bind(2, int64_t{docKind}).Step())
                return documents.dataSet;
        } catch (const storage::StorageError& error) {
            Note(std::string("f_UFRead_DocSel_: ") + error.what());
        }
    }
    return nullptr;
}

// The base document's user fields become BRISEL's values of its set; 0 when no table keeps the document.
int ReadDocumentUserFields(int32_t document, int16_t docKind) {
    using Read = decl::brisel::s_UF_ReadDatasetAbs_;
    const char* dataSet = document != 0 ? BaseDocumentSet(document, docKind) : nullptr;
    if (dataSet == nullptr) return 0;
    const Procedure read = Host::Current()->linker().FindProcedure(Read::kModule, Read::kName);
    if (read.address == nullptr || read.signature != kSignatureOf<Read::Signature>) return 0;
    TableDescr named;
    named.name = dataSet;
    return reinterpret_cast<Read::Signature*>(read.address)(0, &named, document);
}

}  // namespace

void RegisterPaymentSelection(Host& host) {
    g_choices.clear();
    ClearFlowDocuments();
    ProcedureTable& norgai = host.linker().HostModule("NORGAI");
    norgai.Add<norgai::b_DocSelFinProc_, &SelectPayment>();
    norgai.Add<norgai::f_DelFinAnl_, &DeleteAnalytics>();
    norgai.Add<norgai::f_CDP_EntryBnkDoc_, &ProtocolStep>();
    norgai.Add<norgai::f_CDP_BegBnkDoc_, &ProtocolStepFor>();
    norgai.Add<norgai::f_CDP_BnkDocChg_, &ProtocolStepWith>();
    norgai.Add<norgai::f_CDP_EndBnkDoc_, &ProtocolStepWith>();
    norgai.Add<norgai::f_CDP_ExitBnkDoc_, &ProtocolStep>();
    norgai.Add<norgai::f_UFRead_DocSel_, &ReadDocumentUserFields>();
}

void QueuePaymentChoice(int32_t payment) { g_choices.push_back(payment); }

}  // namespace velta::host
