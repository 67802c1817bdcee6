// Penrook.so as an installation program loads it: every export found by name, and the service
// exports answering through it.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "exports.h"
#include "loaded_penrook.h"
#include "scratch_folder.h"

namespace velta::penrook {
namespace {

using PenrookLibrary = LoadedPenrook;

// Names are looked up as plain C symbols, so an export that lost its C linkage or its visibility
// fails here even though it compiles.
TEST_F(PenrookLibrary, FindsEveryExportByName) {
    const char* const names[] = {"BaseStore",
                                 "BaseStoreEx",
                                 "BaseDropEx",
                                 "BaseFlooder",
                                 "BaseFlooderL",
                                 "BaseFlooderEx",
                                 "ClearTables",
                                 "GetUNCPath",
                                 "UpdateSQLObjects",
                                 "OnlyConvert",
                                 "ConvertBases",
                                 "LogConvert",
                                 "LogConvertFirst",
                                 "SInit",
                                 "STerm",
                                 "SSetLogin",
                                 "SGetDBList",
                                 "SGetTSList",
                                 "SCreateDB",
                                 "SCreateDBLite",
                                 "SGetBaseFilePath",
                                 "SCreateODBCDataSource",
                                 "SLastErrorText",
                                 "SGetODBCDSNName",
                                 "SCreateDSNFile",
                                 "SGetIsBaseSecurity",
                                 "SCreateUser",
                                 "SRefreshUser",
                                 "SDropUser",
                                 "SIsUserPresent",
                                 "CreateVeltaUser",
                                 "EncryptPass",
                                 "SGetRandomUserPrefix",
                                 "GetDriverList",
                                 "ShowDSNDialog",
                                 "CheckODBCDriverVersion",
                                 "SCreatePort",
                                 "SCreateGuid",
                                 "SNumberToBinary",
                                 "DeleteIniSection",
                                 "SetPaths",
                                 "SSetTranslete",
                                 "SSetCollate"};
    // The count guards the table itself: a row lost from it would otherwise shrink the test
    // without a failure.
    EXPECT_EQ(std::size(names), 43u);
    for (const char* name : names) EXPECT_NE(dlsym(library_, name), nullptr) << name;
    // This is the mangled name of an internal function, velta::rt::Crc32Update, which has to stay
    // out of the library's dynamic symbols.
    EXPECT_EQ(dlsym(library_, "_ZN5velta2rt11Crc32UpdateEjPKvj"), nullptr);
}

TEST_F(PenrookLibrary, ServiceExportsAnswerThroughTheLibrary) {
    ScratchFolder folder;
    // Binary mode keeps the CR LF line ends as written. The file is created as SERVERS.INI and
    // asked for as servers.ini behind a backslash, so the library has to resolve both the case and
    // the separator.
    std::ofstream(folder / "SERVERS.INI", std::ios::binary) << "[A]\r\n[B]\r\nSERVERID=3\r\n[C]\r\nSERVERID=7\r\n";
    const std::string written = folder.path().string() + "\\servers.ini";
    // The call's type comes from the declaration in exports.h, so arguments that do not fit it do
    // not compile. The answer 8 is one above the highest SERVERID in the file, 7; section A has
    // none.
    EXPECT_EQ(Export<decltype(DeleteIniSection)>("DeleteIniSection")(written.c_str()), 8);
    EXPECT_EQ(Export<decltype(DeleteIniSection)>("DeleteIniSection")(nullptr), 0);

    EXPECT_EQ(Export<decltype(SNumberToBinary)>("SNumberToBinary")(7, (folder / "n.bin").c_str()), 1);
    // The number is written as four raw bytes, not as the one digit its text would take. A path in
    // a folder that does not exist gives 0.
    EXPECT_EQ(std::filesystem::file_size(folder / "n.bin"), 4u);
    EXPECT_EQ(Export<decltype(SNumberToBinary)>("SNumberToBinary")(7, (folder / "none" / "n.bin").c_str()), 0);

    // The caller supplies the buffer without passing its size, so the text and its closing zero
    // have to fit in 22 bytes.
    char guid[22] = {};
    EXPECT_EQ(Export<decltype(SCreateGuid)>("SCreateGuid")(guid), 1);
    EXPECT_EQ(std::string(guid).substr(0, 5), "VELTA");

    char path[260] = {};
    // Unlike its neighbours, which answer 1, this export answers 0 when it has copied the path
    // unchanged into the caller's buffer.
    EXPECT_EQ(Export<decltype(GetUNCPath)>("GetUNCPath")("C:\\SYS\\DOS", path), 0);
    EXPECT_STREQ(path, "C:\\SYS\\DOS");
    // A null among the three paths is accepted.
    EXPECT_EQ(Export<decltype(SetPaths)>("SetPaths")("a", nullptr, "c"), 1);
    EXPECT_EQ(Export<decltype(SSetCollate)>("SSetCollate")("ru"), 1);
}

TEST_F(PenrookLibrary, ExportsOfLaterPartsAnswerTheirFailure) {
    EXPECT_EQ(Export<decltype(BaseStore)>("BaseStore")(nullptr, "", "", "", "", "", "", ""), 1002);
    EXPECT_EQ(Export<decltype(CreateVeltaUser)>("CreateVeltaUser")(nullptr, "root", "user", "pw", "User"), 1002);
}

}  // namespace
}  // namespace velta::penrook
