/*
 * Answers the flow-document call by adding a FinFlow row and returning its record number, or 0
 * when the store refuses. Each call is first turned into text and appended to one process-wide
 * list and only then written, so the list also holds the calls that failed. The account, a5, the
 * partner's account, bankMfo, the rate and the numbered arguments from a18 on reach that list but
 * not the row.
 */
#include "bank_flow_documents.h"

#include <cstdint>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "values/dates.h"
#include "values/field_text.h"
#include "velta/abi/procs/norgan.h"

namespace velta::host {

namespace {

// Not tied to a Host object, so calls of an earlier host stay here until the next registration
// clears them.
std::vector<std::vector<std::string>> g_calls;

// A std::string must not be built from a null pointer; null and empty texts therefore look the
// same in the list and in the row.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

// The raw integer behind the field, with its scale still in it; a null field or one without
// storage counts as 0.
int64_t Scaled(const MeroFD* field) {
    return field != nullptr && field->storage != nullptr ? *static_cast<const int64_t*>(field->storage) : 0;
}

// The thirty arguments as the caller passed them; the fields as "NAME=value".
std::vector<std::string> Arguments(int16_t docCode, uint16_t date, const char* account, int operation, int a5,
                                   uint16_t baseDate, const char* number, int32_t partner, const char* partnerCode,
                                   const char* partnerName, const char* partnerAccount, const char* bankMfo,
                                   MeroFD* sum, uint8_t currency, MeroFD* rate, const char* purpose, int direction,
                                   const std::vector<int>& reserved, int16_t object, int a29, int a30) {
    // Readers find an argument by its position, so the order is fixed: index 0 is the document
    // code, 12 the sum, 16 the direction.
    std::vector<std::string> arguments = {std::to_string(docCode),
                                          values::FormatIsoDate(date),
                                          Text(account),
                                          std::to_string(operation),
                                          std::to_string(a5),
                                          values::FormatIsoDate(baseDate),
                                          Text(number),
                                          std::to_string(partner),
                                          Text(partnerCode),
                                          Text(partnerName),
                                          Text(partnerAccount),
                                          Text(bankMfo),
                                          values::FieldText(sum),
                                          std::to_string(currency),
                                          values::FieldText(rate),
                                          Text(purpose),
                                          std::to_string(direction)};
    // The ten values a18 to a27 take indexes 17 to 26, which puts object at 27 and a29 and a30 at
    // 28 and 29.
    for (int value : reserved) arguments.push_back(std::to_string(value));
    arguments.push_back(std::to_string(object));
    arguments.push_back(std::to_string(a29));
    arguments.push_back(std::to_string(a30));
    return arguments;
}

int32_t LoadFlwDocEx(int16_t docCode, uint16_t date, const char* account, int operation, int a5, uint16_t baseDate,
                     const char* number, int32_t partner, const char* partnerCode, const char* partnerName,
                     const char* partnerAccount, const char* bankMfo, MeroFD* sum, uint8_t currency, MeroFD* rate,
                     const char* purpose, int direction, int a18, int a19, int a20, int a21, int a22, int a23, int a24,
                     int a25, int a26, int a27, int16_t object, int a29, int a30) {
    Host& host = *Host::Current();
    // Recorded before the store is touched, so a failed insert still leaves its call in the list.
    g_calls.push_back(Arguments(docCode, date, account, operation, a5, baseDate, number, partner, partnerCode,
                                partnerName, partnerAccount, bankMfo, sum, currency, rate, purpose, direction,
                                {a18, a19, a20, a21, a22, a23, a24, a25, a26, a27}, object, a29, a30));
    // The insert divides this by 1e6, so the integer is read as millionths: 12500000 is stored as
    // 12.5.
    const int64_t amount = Scaled(sum);
    try {
        storage::Connection& connection = host.tables().Catalogue().WorkConnection();
        // With 41 as the highest record the new one is 42; in an empty table MAX is null and the
        // first record is 1.
        storage::Statement next = connection.Prepare("SELECT IFNULL(MAX(Flow_Rcd), 0) + 1 FROM FinFlow");
        // An aggregate without grouping yields one row even from an empty table, so the result
        // needs no check.
        next.Step();
        const int64_t flow = std::get<int64_t>(next.Column(0));
        connection
            .Prepare(
                "INSERT INTO FinFlow (Flow_Rcd, Flow_CdDoc, Flow_OprDat, Flow_CdAct, Flow_Stt, Flow_CdOu, Flow_DocNmr,"
                " Flow_DocDat, Flow_PtnRcd, Flow_PtnCd, Flow_PtnNm, Flow_Sm, Flow_Val, Flow_Note) VALUES (?1, ?2, ?3,"
                " ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)")
            .Bind(1, flow)
            .Bind(2, int64_t{docCode})
            .Bind(3, values::FormatIsoDate(date))
            .Bind(4, int64_t{operation})
            .Bind(5, int64_t{direction})
            .Bind(6, int64_t{object})
            .Bind(7, Text(number))
            .Bind(8, values::FormatIsoDate(baseDate))
            .Bind(9, int64_t{partner})
            .Bind(10, Text(partnerCode))
            .Bind(11, Text(partnerName))
            .Bind(12, static_cast<double>(amount) / 1e6)
            .Bind(13, int64_t{currency})
            .Bind(14, Text(purpose))
            .Run();
        // Reached only when the insert went through; a refusal is noted in the handler below
        // instead.
        host.transcript().Note("NORGAN: flow document " + std::to_string(flow) + " code " + std::to_string(docCode) +
                               " of " + values::FieldText(sum) + ": " + Text(purpose));
        return static_cast<int32_t>(flow);
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("NORGAN f_LoadFlwDocEx_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterBankFlowDocuments(Host& host) {
    g_calls.clear();
    host.linker().HostModule("NORGAN").Add<decl::norgan::f_LoadFlwDocEx_, &LoadFlwDocEx>();
}

const std::vector<std::vector<std::string>>& BankFlowDocumentCalls() { return g_calls; }

}  // namespace velta::host
