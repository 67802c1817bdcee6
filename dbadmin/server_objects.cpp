#include "server_objects.h"

#include <fcntl.h>
#include <sqlext.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "boxes.h"
#include "connect_params.h"
#include "indicator.h"
#include "object_text.h"
#include "odbc_stmt.h"
#include "paths.h"
#include "platform_binding.h"
#include "platform_tables.h"
#include "profile.h"
#include "protocol.h"
#include "record_fields.h"
#include "table_registry.h"
#include "user_scripts.h"
#include "velta/abi/ascii_case.h"
#include "velta/module.h"
#include "velta/site.h"
#include "working_state.h"
#include "write_transaction.h"

namespace velta::penrook {

namespace {

constexpr size_t kDiagnosticSize = 8192;
constexpr size_t kDiagnosticTail = 50;
constexpr size_t kFragmentLength = 255;
constexpr SQLSMALLINT kDbmsNameSize = 64;
constexpr const char* kErrorTitle = "Ошибка";

// The key of the DRIVER section of a DSN file given as a catalogue path; empty when it is missing.
std::string DsnValue(const std::string& cataloguePath, const char* key) {
    std::array<char, 1024> real{};
    if (g_meroAliasService->RealPath(real.data(), real.size(), cataloguePath.c_str()) == 0) return {};
    return Profile::Read(ResolvePath(real.data())).Value("DRIVER", key, "");
}

std::string DbmsName(SQLHDBC connection) {
    std::array<char, kDbmsNameSize> name{};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(connection, SQL_DBMS_NAME, name.data(), kDbmsNameSize, &length))) return {};
    return name.data();
}

// Whether the server keeps DDL inside a transaction, so that a drop and a create commit together.
bool TransactionalDdl(SQLHDBC connection) {
    SQLUSMALLINT capable = SQL_TC_NONE;
    return SQL_SUCCEEDED(SQLGetInfo(connection, SQL_TXN_CAPABLE, &capable, sizeof capable, nullptr)) &&
           capable == SQL_TC_ALL;
}

// The catalogue's data source of the general database, which holds SQLSpr and the registry.
constexpr const char* kGeneralData = "DSQ=QZSRV:DAT";

// The registry's query on the general database (the data set "tmpRstDb"), prepared at its first
// use; a text the data set refuses leaves every table unregistered.
class RegistryQuery {
public:
    explicit RegistryQuery(bool sqlServer) : sqlServer_(sqlServer) {}
    ~RegistryQuery() { XDestroyDataSet(query_); }
    RegistryQuery(const RegistryQuery&) = delete;
    RegistryQuery& operator=(const RegistryQuery&) = delete;

    std::optional<RegistryRow> Find(const std::string& key) {
        if (!Prepared()) return std::nullopt;
        RegistryIdRecord& id = RstDbIdRecord();
        std::memset(id.id, 0, sizeof id.id);
        std::memcpy(id.id, key.data(), std::min(key.size(), sizeof id.id - 1));
        RstDbRecord().type = 0;
        std::memset(RstDbUseRecord().mode, 0, kUsageBytes);
        if (XExecDataSet(query_, 1, 1) == 0) return std::nullopt;
        XTop(query_);
        if (XNext(query_) == 0) return std::nullopt;
        RegistryRow row;
        row.type = RstDbRecord().type;
        if (modeNull_ == 0) row.usage.emplace(RstDbUseRecord().mode, RstDbUseRecord().mode + kUsageBytes);
        return row;
    }

private:
    bool Prepared() {
        if (state_ != State::Unprepared) return state_ == State::Ready;
        state_ = State::Refused;
        MeroFD* const fields[] = {FieldOf(*RstDb(), "RstDb_Type"), FieldOf(*RstDbUse(), "RstDbUse_Mode"),
                                  &modeNullField_, nullptr};
        MeroFD* const key[] = {FieldOf(*RstDbId(), "RstDbId_Id"), nullptr};
        query_ = DmSqlDataSet("tmpRstDb", fields);
        if (query_ == nullptr) return false;
        const char* prefix = sqlServer_ ? "dbo." : "";
        std::array<char, 1024> text{};
        std::snprintf(text.data(), text.size(),
                      "select R.RstDb_Type RstDb_Type, U.RstDbUse_Mode RstDbUse_Mode, case when RstDbUse_Mode is null "
                      "then 1 else 0 end ModeNull from %srstdbid I inner join %sRstDb R on (R.RstDb_Rcd = "
                      "I.RstDbId_Rst) left outer join %sRstDbUse U on (U.RstDb_Rcd = I.RstDbId_Rst) where {fn "
                      "ucase(I.RstDbId_Id)} =:RstDbId_Id",
                      prefix, prefix, prefix);
        if (XSetSQL(query_, kGeneralData, text.data(), 0) == 0) {
            DmFreeBase(query_);
            query_ = nullptr;
            return false;
        }
        XDataSetBind(query_, key);
        state_ = State::Ready;
        return true;
    }

    enum class State { Unprepared, Ready, Refused };
    bool sqlServer_;
    State state_ = State::Unprepared;
    TableDescr* query_ = nullptr;
    uint8_t modeNull_ = 1;
    MeroFD modeNullField_ = DataField("ModeNull", &modeNull_, kTypeByteNumber);
};

struct ObjectText {
    int directory = 0;
    int type = 0;
    int dialect = 0;
    std::string text;
};

// The fields of the rows of SQLSpr: CD, TYPE and LNG in module storage, SQLTB made through the data
// manager for each rebuild (the platform's text block: 65,535 characters).
int32_t g_directory = 0;
int32_t g_type = 0;
int32_t g_dialect = 0;
MeroFD g_directoryField = DataField("CD", &g_directory, kTypeLongNumber);
MeroFD g_typeField = DataField("TYPE", &g_type, kTypeLongNumber);
MeroFD g_dialectField = DataField("LNG", &g_dialect, kTypeLongNumber);
constexpr uint16_t kTextBlockCharacters = 65535;

class TextField {
public:
    TextField() {
        if (IMeroDataManager* manager = LibraryDataManager(); manager != nullptr)
            manager->CreateFD(kTypeText, kTextBlockCharacters, 0, "SQLTB", 0, 0, &field_);
    }
    ~TextField() {
        if (IMeroDataManager* manager = LibraryDataManager(); manager != nullptr && field_ != nullptr)
            manager->FreeBase(field_);
    }
    TextField(const TextField&) = delete;
    TextField& operator=(const TextField&) = delete;
    MeroFD* get() const { return field_; }

private:
    MeroFD* field_ = nullptr;
};

// The query of the texts of every kind for every server and for the dialect, of one directory or all
// (0).
std::string TextQuery(int dialect, unsigned directory) {
    const std::string table = dialect == kSqlServerDialect ? "dbo.SQLSpr" : "SQLSpr";
    const std::string ofDirectory = directory == 0 ? "" : "SprSpr_Cd = " + std::to_string(directory) + " and ";
    return "select SprSpr_Cd CD,SQLSpr_Type TYPE,Spr_CdLng LNG,L_SQLSpr SQLTB from " + table + " where " + ofDirectory +
           "SQLSpr_Type in (1, 2, 3, 4) and Spr_CdLng in(0, " + std::to_string(static_cast<unsigned>(dialect)) + ")";
}

// The rows of the executed data set in the order of its index 2 (CD, TYPE, LNG).
std::vector<ObjectText> ReadObjectTexts(TableDescr* texts, const MeroFD& text) {
    std::vector<ObjectText> rows;
    XSelectIndex(texts, 2);
    XTop(texts);
    while (XNext(texts) != 0) rows.push_back({g_directory, g_type, g_dialect, static_cast<const char*>(text.storage)});
    return rows;
}

// "veltainstall.txt" in the private folder: the user's own (0600), never reached through a link,
// written from its start by each rebuild.
class RebuildLog {
public:
    RebuildLog() {
        const std::filesystem::path folder = PrivateFolder();
        if (folder.empty()) return;
        const int descriptor = open((folder / "veltainstall.txt").c_str(),
                                    O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (descriptor >= 0) file_ = fdopen(descriptor, "w");
        if (descriptor >= 0 && file_ == nullptr) close(descriptor);
    }
    ~RebuildLog() {
        if (file_ != nullptr) std::fclose(file_);
    }
    RebuildLog(const RebuildLog&) = delete;
    RebuildLog& operator=(const RebuildLog&) = delete;
    bool IsOpen() const { return file_ != nullptr; }
    void Write(const std::string& text) { std::fputs(text.c_str(), file_); }

private:
    FILE* file_ = nullptr;
};

std::string DropCommand(int type, int kind, const std::string& name) {
    switch (type) {
        case kProcedureText:
            return (kind == 1 ? "DROP PROCEDURE " : "DROP FUNCTION ") + name;
        case kViewText:
            return "DROP VIEW " + name;
        case kTriggerText:
            return "DROP TRIGGER " + name;
        default:
            return {};
    }
}

// Bytes below 32 but the line feed become blanks, for servers that refuse them in a statement.
void BlankControls(std::string& command) {
    for (char& c : command)
        if (static_cast<unsigned char>(c) < ' ' && c != '\n') c = ' ';
}

// What one rebuild works with.
struct Rebuild {
    SqlObjectContext context;
    SQLHDBC connection = SQL_NULL_HDBC;
    bool transactional = false;
    RebuildLog* log = nullptr;
};

// Drops and creates the object of a text (the dialect's when it has one), in one transaction where
// the server allows; false after a box when it was not created.
bool CreateOneObject(const Rebuild& rebuild, int type, const std::string& text) {
    if (type < kProcedureText || type > kCommandText) {
        ShowBox("Неизвестный тип команды!", kErrorTitle, kBoxIconError);
        return false;
    }
    PreparedObject object = PrepareObjectText(text, type, rebuild.context);
    std::optional<WriteTransaction> transaction;
    if (rebuild.transactional) transaction.emplace(rebuild.connection);
    if (!object.name.empty()) {
        WriteProtocol("Создание серверных объектов,\nудаление: " + object.name);
        if (const std::string drop = DropCommand(type, object.kind, object.name); !drop.empty()) {
            OdbcStmt statement;
            statement.Alloc(rebuild.connection);
            // A missing object is no failure; where its drop aborted the transaction, nothing else
            // was done in it yet.
            if (!SQL_SUCCEEDED(statement.ExecDirect(drop)) && transaction)
                SQLEndTran(SQL_HANDLE_DBC, rebuild.connection, SQL_ROLLBACK);
        }
    }
    if (!rebuild.context.sqlServer) BlankControls(object.command);
    if (rebuild.log != nullptr && rebuild.log->IsOpen()) {
        rebuild.log->Write("создание:\n" + object.name + "\nкоманда:\n" + object.command + "\n");
    } else {
        WriteProtocol("Создание серверных объектов,\nсоздание: " + object.name);
        WriteProtocol("Создание серверных объектов,\nкоманда: " + object.command);
    }
    if (!object.command.empty()) {
        OdbcStmt statement;
        statement.Alloc(rebuild.connection);
        const SQLRETURN answer = statement.ExecDirect(object.command);
        if (!CheckRet(answer, statement.Handle(), object.name, object.command)) return false;
    }
    return !transaction || transaction->Commit();
}

// The indicator of a rebuild without its log, over the rows to be read.
void OpenRebuildIndicator(size_t rows) {
    OpenIndicator(
        rt::XSystemInfo().language == kLanguageUkrainian ? "Створення об'єктів бази ..." : "Создание объектов базы ...",
        static_cast<int32_t>(rows));
}

std::string ObjectName(const ObjectText& row, const SqlObjectContext& context) {
    return PrepareObjectText(row.text, row.type, context).name;
}

// The text an object is created from: its dialect's row of the same directory, type and object
// name when that holds a text, else its own.
const std::string& ChosenText(const std::vector<ObjectText>& texts, const ObjectText& generic,
                              const SqlObjectContext& context) {
    const std::string name = ObjectName(generic, context);
    for (const ObjectText& row : texts) {
        if (row.dialect == kEveryServer || row.directory != generic.directory || row.type != generic.type ||
            row.text.empty())
            continue;
        if (ObjectName(row, context) == name) return row.text;
    }
    return generic.text;
}

// The context of a firm from the DSN files of the catalogue (QZDAT).
SqlObjectContext ContextOf(unsigned firm, SQLHDBC connection) {
    SqlObjectContext context;
    context.firm = firm;
    context.generalName = DsnValue("QZDAT:DOS\\ROOT.DSN", "ServerDSN");
    if (firm != 0) context.firmName = DsnValue("QZDAT:DOS\\" + FirmFolder(firm) + ".DSN", "ServerDSN");
    context.sqlServer = ascii::SameName(DsnValue("QZDAT:DOS\\ROOT.DSN", "Driver"), "MERO.MSS");
    // The server keeps a trigger in its table's schema and refuses a qualified trigger name.
    context.qualifiedTriggers = DbmsName(connection) != "PostgreSQL";
    return context;
}

}  // namespace

int DialectOfKind(const std::string& kind) {
    if (ascii::SameName(kind, "MERO.MSS")) return kSqlServerDialect;
    if (ascii::SameName(kind, "MERO.ORA")) return kOracleDialect;
    return kEveryServer;
}

CatalogueHandles GetCatalogueHandles(const std::string& root, unsigned firm) {
    const std::string dataPath = firm == 0 ? State().dataPath : root + "\\DAT\\" + FirmFolder(firm);
    const std::string list = ListNameOf(dataPath);
    CatalogueHandles handles;
    TypedValue value{};
    if (rt::g_meroDB->GetConnectParam(list.c_str(), "HENV", &value) == 0)
        handles.environment = reinterpret_cast<SQLHENV>(value.value);
    value = {};
    if (rt::g_meroDB->GetConnectParam(list.c_str(), "HDBC", &value) == 0)
        handles.connection = reinterpret_cast<SQLHDBC>(value.value);
    return handles;
}

bool CheckRet(SQLRETURN code, SQLHSTMT statement, const std::string& name, const std::string& command) {
    if (code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO) return true;
    DiagnosticRecord record;
    std::string message;
    if (ReadDiagnostic(SQL_HANDLE_STMT, statement, 1, kDiagnosticSize, record)) {
        message = record.message;
        if (message.size() + kDiagnosticTail < kDiagnosticSize)
            message += "\nКод ошибки " + std::to_string(record.native) + ", SQLState " + record.state;
    } else {
        message = UnknownError(code);
    }
    size_t cut = std::min(command.size(), kFragmentLength);
    while (cut > 0 && cut < command.size() && (static_cast<unsigned char>(command[cut]) & 0xC0) == 0x80) --cut;
    std::string fragment = command.substr(0, cut);
    for (char& c : fragment)
        if (c == '%') c = '?';
    ShowBox("При создании объекта " + name + " возникла ошибка:\n" + message + "\n\nФрагмент текста:\n" + fragment,
            kErrorTitle, kBoxIconError);
    return false;
}

int s_UpdateSQLSrvObjectsFull(const std::string& root, int dialect, unsigned firm, unsigned directory, bool log) {
    const TextField text;
    MeroFD* const fields[] = {&g_directoryField, &g_typeField, &g_dialectField, text.get(), nullptr};
    TableDescr* const query = text.get() != nullptr ? DmSqlDataSet("tmpSQLSpr", fields) : nullptr;
    if (query == nullptr) return kNoTextQuery;
    if (XSetSQL(query, kGeneralData, TextQuery(dialect, directory).c_str(), -1) == 0) {
        DmFreeBase(query);
        return kTextQueryRefused;
    }
    const HeldBase held(query);
    if (XExecDataSet(query, 1, 1) == 0) return kTextQueryFailed;
    // The data set has the table its index orders once it ran.
    XDefineIndex(query, 2, "CD,TYPE,LNG");
    const CatalogueHandles handles = GetCatalogueHandles(root, firm);
    if (handles.connection == SQL_NULL_HDBC) {
        ShowBox("Отсутсвует соединение с базой!", "Error!", kBoxIconError);
        return kNoDatabaseConnection;
    }
    const std::vector<ObjectText> texts = ReadObjectTexts(query, *text.get());
    Rebuild rebuild;
    rebuild.context = ContextOf(firm, handles.connection);
    RegistryQuery registry(rebuild.context.sqlServer);
    rebuild.context.registry = [&registry](const std::string& key) { return registry.Find(key); };
    rebuild.connection = handles.connection;
    rebuild.transactional = TransactionalDdl(handles.connection);
    std::optional<RebuildLog> rebuildLog;
    if (log)
        rebuild.log = &rebuildLog.emplace();
    else
        OpenRebuildIndicator(texts.size());
    bool failed = false;
    int32_t position = 0;
    for (const ObjectText& row : texts) {
        if (!log) MoveIndicator(++position);
        if (row.dialect != kEveryServer) continue;
        if ((firm == 0) != (row.directory == static_cast<int>(kGeneralObjects))) continue;
        const std::string& chosen = ChosenText(texts, row, rebuild.context);
        if (chosen.empty()) continue;
        if (!CreateOneObject(rebuild, row.type, chosen)) failed = true;
    }
    if (!log) {
        if (firm != 0) RunUserScripts(firm);
        CloseIndicator();
    }
    return failed ? kObjectNotCreated : kObjectsRebuilt;
}

}  // namespace velta::penrook
