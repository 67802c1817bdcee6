#include "number_register.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "velta/abi/procs/numbering.h"

namespace velta::host {

namespace {

namespace brisel = decl::brisel;

storage::Connection& Work() { return Host::Current()->tables().Catalogue().WorkConnection(); }

void Note(const std::string& text) { Host::Current()->transcript().Note("BRISEL " + text); }

int IsDocNumerable(uint16_t handle) {
    try {
        storage::Statement row = Work().Prepare("SELECT 1 FROM NmrReg WHERE NmrReg_Rcd = ?");
        row.Bind(1, int64_t{handle});
        return handle != 0 && row.Step() ? 1 : 0;
    } catch (const storage::StorageError& error) {
        Note(std::string("s_IsDocNumerable_: ") + error.what());
        return 0;
    }
}

// The register keeps one sequence whatever the key's parts are.
int DocNmrSetPartValues(uint16_t, MeroFD*, MeroFD*, int) { return 1; }

struct GivenNumber {
    int64_t record;
    int64_t number;
};

// The smallest number given back to the register, taken again.
std::optional<GivenNumber> TakeGivenBack(storage::Connection& work, uint16_t handle) {
    GivenNumber given{};
    {
        storage::Statement free = work.Prepare(
            "SELECT NmrNum_Rcd, NmrNum_Nmr FROM NmrNum WHERE NmrNum_Reg = ? AND NmrNum_Free = 1 ORDER BY NmrNum_Nmr "
            "LIMIT 1");
        free.Bind(1, int64_t{handle});
        if (!free.Step()) return std::nullopt;
        given = {free.ColumnInt(0), free.ColumnInt(1)};
    }
    work.Prepare("UPDATE NmrNum SET NmrNum_Free = 0 WHERE NmrNum_Rcd = ?").Bind(1, given.record).Run();
    return given;
}

bool Given(storage::Connection& work, uint16_t handle, int64_t number) {
    storage::Statement given = work.Prepare("SELECT 1 FROM NmrNum WHERE NmrNum_Reg = ? AND NmrNum_Nmr = ?");
    given.Bind(1, int64_t{handle}).Bind(2, number);
    return given.Step();
}

// The first number after the register's last that no document took by hand, under a record of its
// own; it becomes the register's last.
GivenNumber TakeNext(storage::Connection& work, uint16_t handle) {
    GivenNumber next{};
    {
        storage::Statement last = work.Prepare(
            "SELECT NmrReg_Last, (SELECT IFNULL(MAX(NmrNum_Rcd), 0) + 1 FROM NmrNum) FROM NmrReg WHERE NmrReg_Rcd = ?");
        last.Bind(1, int64_t{handle});
        if (!last.Step()) throw storage::StorageError("number register " + std::to_string(handle) + " is gone");
        next = {last.ColumnInt(1), last.ColumnInt(0) + 1};
    }
    while (Given(work, handle, next.number)) ++next.number;
    work.Prepare("UPDATE NmrReg SET NmrReg_Last = ? WHERE NmrReg_Rcd = ?")
        .Bind(1, next.number)
        .Bind(2, int64_t{handle})
        .Run();
    work.Prepare("INSERT INTO NmrNum (NmrNum_Rcd, NmrNum_Reg, NmrNum_Nmr, NmrNum_Free) VALUES (?, ?, ?, 0)")
        .Bind(1, next.record)
        .Bind(2, int64_t{handle})
        .Bind(3, next.number)
        .Run();
    return next;
}

// The register's proposal goes into the text field and is held for the document; the answer is the
// number's record, which the document keeps to give the number back.
int64_t GetDocNumberPrm(MeroFD* numberField, uint16_t handle, uint16_t, TableDescr*, int, int, MeroFD*, const char*,
                        int) {
    if (numberField == nullptr || IsDocNumerable(handle) == 0) return 0;
    try {
        storage::Connection& work = Work();
        work.Begin();
        GivenNumber given{};
        try {
            const std::optional<GivenNumber> back = TakeGivenBack(work, handle);
            given = back ? *back : TakeNext(work, handle);
        } catch (...) {
            work.Rollback();
            throw;
        }
        if (!work.Commit()) throw storage::StorageError("the number could not be committed");
        // Digits only, one byte each, so the field's length in characters bounds them.
        std::snprintf(static_cast<char*>(numberField->storage), size_t{numberField->length} + 1, "%lld",
                      static_cast<long long>(given.number));
        return given.record;
    } catch (const storage::StorageError& error) {
        Note(std::string("s_GetDocNumberPrm_: ") + error.what());
        return 0;
    }
}

// A deleted document's number goes back to its register; the kind and date add nothing to its record.
int DeleteDocNumber(int, int64_t numberRecord, uint16_t) {
    try {
        return GiveBackNumber(numberRecord) ? 1 : 0;
    } catch (const storage::StorageError& error) {
        Note(std::string("s_DeleteDocNumber_: ") + error.what());
        return 0;
    }
}

}  // namespace

bool GiveBackNumber(int64_t record) {
    if (record == 0) return false;
    storage::Connection& work = Work();
    work.Prepare("UPDATE NmrNum SET NmrNum_Free = 1 WHERE NmrNum_Rcd = ? AND NmrNum_Free = 0").Bind(1, record).Run();
    return sqlite3_changes(work.Handle()) != 0;
}

void KeepNumber(int64_t record, int64_t number) {
    Work().Prepare("UPDATE NmrNum SET NmrNum_Nmr = ? WHERE NmrNum_Rcd = ?").Bind(1, number).Bind(2, record).Run();
}

bool NumberInUse(uint16_t registerRecord, int64_t number, int64_t own) {
    storage::Statement held = Work().Prepare(
        "SELECT 1 FROM NmrNum WHERE NmrNum_Reg = ? AND NmrNum_Nmr = ? AND NmrNum_Free = 0 AND NmrNum_Rcd <> ?");
    held.Bind(1, int64_t{registerRecord}).Bind(2, number).Bind(3, own);
    return held.Step();
}

int64_t NumberValue(const char* text) { return text != nullptr ? std::strtoll(text, nullptr, 10) : 0; }

void RegisterNumberRegisters(Host& host) {
    ProcedureTable& brisel = host.linker().HostModule("BRISEL");
    brisel.Add<brisel::s_IsDocNumerable_, &IsDocNumerable>();
    brisel.Add<brisel::s_DocNmrSetPartValues_, &DocNmrSetPartValues>();
    brisel.Add<brisel::s_GetDocNumberPrm_, &GetDocNumberPrm>();
    brisel.Add<brisel::s_DeleteDocNumber_, &DeleteDocNumber>();
}

}  // namespace velta::host
