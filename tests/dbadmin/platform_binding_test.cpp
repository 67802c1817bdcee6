// The library's binding of the platform under the host: nothing before the first connection,
// every interface in the library's order at it, nothing again after; the field descriptors it
// builds in platform memory; the kernel's script runner by name.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

#include "connect_params.h"
#include "field_builder.h"
#include "host_fixture.h"
#include "platform/objects.h"
#include "platform/platform.h"
#include "platform_binding.h"
#include "script_file.h"
#include "system/system_layer.h"
#include "velta/abi/utf8.h"
#include "velta/module.h"

#if defined(__SANITIZE_ADDRESS__)
// The size of an allocation, as the address sanitizer's allocator knows it.
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* block);
#endif

namespace velta::penrook {
namespace {

using test::HostTest;

// Follows the library from an unbound start to a bound platform and then uses what binding makes
// possible. Binding needs the factory directory set and the environment's library loaded first,
// after which Register fetches the interfaces and registers the module. The results are read from
// the host, which records interfaces handed out, calls and message boxes. Tests on field
// descriptors and connection parameters start already bound through a derived fixture.
class Binding : public HostTest {
protected:
    // Starts the host without connecting, so that a test can look at the state before the first
    // connection.
    void SetUp() override { StartHost(); }
    // What the first connection does before it registers: the factory directory and the
    // environment's library.
    void PrepareFirstConnection() {
        const std::string directory = Host().config().platformDir.string();
        ASSERT_TRUE(SetFactoryDir(directory));
        ASSERT_NE(Host().system().LoadLibrary((directory + "/Mero50en.so").c_str()), nullptr);
    }
    HRESULT Register() { return RegisterWithPlatform(Host().system().GetModuleHandle(nullptr), "BaseFlooder"); }
};

TEST_F(Binding, TheFirstConnectionBindsInTheLibrarysOrderAndRegistersOnce) {
    EXPECT_TRUE(Host().platform().Handed().empty());
    EXPECT_FALSE(PlatformBound());
    PrepareFirstConnection();
    ASSERT_EQ(Register(), S_OK);
    EXPECT_EQ(
        Host().platform().Handed(),
        (std::vector<std::string>{"IMeroCore", "IMeroStack", "IMeroConv", "IMeroMemory", "IMeroModeSwitch", "IMeroEnv",
                                  "IMeroAliasService", "IMeroBaseService", "IMeroFormat", "IMeroDB"}));
    EXPECT_TRUE(PlatformBound());
    EXPECT_EQ(CallsOf("env.RegisterModule"), std::vector<std::string>{"env.RegisterModule BaseFlooder"});

    // A second call succeeds but asks for no interface and registers nothing, so the counts stay
    // at 10 and 1.
    ASSERT_EQ(Register(), S_OK);
    EXPECT_EQ(Host().platform().Handed().size(), 10U);
    EXPECT_EQ(CallsOf("env.RegisterModule").size(), 1U);
}

TEST_F(Binding, AFailedBindingShowsItsMessageAndRegistersNothing) {
    const std::filesystem::path partial = Host().config().dataRoot / "platform";
    std::filesystem::create_directories(partial);
    // Only these two libraries are linked into the folder, so the one that provides IMeroDB is not
    // found there.
    for (const char* library : {"Mero50.so", "Mero50en.so"})
        std::filesystem::create_symlink(Host().config().platformDir / library, partial / library);
    ASSERT_TRUE(SetFactoryDir(partial.string()));
    // IMeroDB comes last in the binding order, so the failure falls as late as it can, and the
    // library must still count as unbound.
    Host().platform().Refuse(IID_IMeroDB);  // nor registered in the system
    ASSERT_NE(Host().system().LoadLibrary((partial / "Mero50en.so").c_str()), nullptr);

    EXPECT_EQ(Register(), E_NOINTERFACE);
    // The box carries the code of the failed load, 80004005, while the caller receives
    // E_NOINTERFACE.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "Получение интерфейса IMeroDB | Ошибка загрузки модуля MERO50.DB\nКод ошибки 80004005"});
    EXPECT_EQ(rt::g_meroDB, nullptr);
    EXPECT_FALSE(PlatformBound());
    EXPECT_TRUE(CallsOf("env.RegisterModule").empty());
}

TEST_F(Binding, TheFactoryDirectoryIsNeverCut) {
    const std::string longest(kFactoryDirMax, 'd');
    EXPECT_TRUE(SetFactoryDir(longest));
    EXPECT_EQ(std::string(rt::g_platformDirectory), longest);
    // One character over the limit is refused, and the directory set before stays in force instead
    // of being replaced by a shortened one.
    EXPECT_FALSE(SetFactoryDir(longest + "d"));
    EXPECT_EQ(std::string(rt::g_platformDirectory), longest);
}

TEST_F(Binding, TheInstanceHandleIsTheLibrarysImage) {
    Dl_info info{};
    // dladdr gives the base address of the image that holds NewOwnedField, which is what the
    // handle must equal.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&NewOwnedField), &info), 0);
    EXPECT_EQ(InstanceHandle(), info.dli_fbase);
}

TEST_F(Binding, TheScriptRunnerAnswersZeroWhenTheKernelLacksIt) {
    PrepareFirstConnection();
    ASSERT_EQ(Register(), S_OK);
    // The runner is looked up by name in the kernel, so its absence becomes an answer of 0 and not
    // a failed link.
    EXPECT_EQ(ExecuteScriptFile("objects.sql"), 0);
}

// Descriptors keep their texts in platform memory, so these tests need a completed binding before
// they create a field.
class Bound : public Binding {
protected:
    void SetUp() override {
        Binding::SetUp();
        PrepareFirstConnection();
        ASSERT_EQ(Register(), S_OK);
    }
    size_t LiveBlocks() { return Host().platform().memory().LiveBlocks(); }
};

TEST_F(Bound, AnOwnedFieldKeepsCopiesAndZeroedStorageOfItsSize) {
    struct Case {
        uint32_t type;
        uint16_t length;
        size_t storage;
    };
    // Storage follows the type: text takes its length in characters times kBytesPerChar plus one,
    // bytes take the length as it is, and a 32-bit integer takes 4 although its length is 0.
    const Case cases[] = {
        {kTypeText, 40, 40 * kBytesPerChar + 1},  // room for the terminator
        {kTypeBytes, 16, 16},
        {kTypeInt32, 0, 4},
    };
    for (const Case& c : cases) {
        const char name[] = "KOD";
        MeroFD* field = NewOwnedField(c.type, c.length, 2, 1, name, "Код");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->flags, kOwnsTexts);
        // A different address with the same content proves that the name was copied, so the
        // caller's buffer may go away.
        EXPECT_NE(field->name, name);
        EXPECT_STREQ(field->name, "KOD");
        EXPECT_STREQ(field->caption, "Код");
        EXPECT_EQ(field->reserved8, kFieldOption);
        EXPECT_EQ(field->kind, kFdData);
        EXPECT_EQ(field->decimals, 2);
#if defined(__SANITIZE_ADDRESS__)
        // The exact size can be asked only of the address sanitizer's allocator. Other builds
        // check just that the expected bytes are zero.
        EXPECT_EQ(__sanitizer_get_allocated_size(field->storage), c.storage) << c.type;
#endif
        const auto* bytes = static_cast<const uint8_t*>(field->storage);
        EXPECT_TRUE(std::all_of(bytes, bytes + c.storage, [](uint8_t b) { return b == 0; })) << c.type;
        // The two blocks are the copies of name and caption. The storage is not counted here, as
        // the next test shows with a single block for a field that has no caption.
        EXPECT_EQ(LiveBlocks(), 2U);
        FreeField(field);
        EXPECT_EQ(LiveBlocks(), 0U);
    }
}

TEST_F(Bound, AnEmptyCaptionStaysNoneAndNoOptionLeavesTheByteClear) {
    MeroFD* field = NewOwnedField(kTypeInt32, 0, 0, 0, "N", "");
    // An empty caption is stored as a null pointer and takes no block, so readers of the field
    // must expect null.
    EXPECT_EQ(field->caption, nullptr);
    EXPECT_EQ(field->reserved8, 0);
    EXPECT_EQ(LiveBlocks(), 1U);
    FreeField(field);
}

TEST_F(Bound, ADisownedFieldKeepsItsCopiesUntilItIsFreed) {
    MeroFD* field = NewField(kTypeText, 10, 0, 0, "NAME", "Имя");
    EXPECT_EQ(field->flags, 0U);
    EXPECT_STREQ(field->name, "NAME");
    EXPECT_STREQ(field->caption, "Имя");
    EXPECT_EQ(LiveBlocks(), 2U);
    // Not owning them, the descriptor takes a new name's pointer as it stands.
    const char renamed[] = "OTHER";
    FieldSetName(field, renamed);
    EXPECT_EQ(field->name, renamed);
    // The name now points to the local array, yet both original copies are released and the array
    // is left alone. Freeing therefore cannot go by the current name pointer when the field does
    // not own its texts.
    FreeField(field);
    EXPECT_EQ(LiveBlocks(), 0U);
}

TEST_F(Bound, AnOwningFieldReplacesItsCopies) {
    MeroFD* field = NewOwnedField(kTypeInt32, 0, 0, 0, "A", "Caption");
    FieldSetName(field, "B");
    // A null name is ignored and B stays, whereas the empty caption on the next line removes the
    // caption.
    FieldSetName(field, nullptr);  // nothing for none
    FieldSetCaption(field, "");
    EXPECT_STREQ(field->name, "B");
    EXPECT_EQ(field->caption, nullptr);
    // The one block left is the copy of B: the copies of A and of the old caption were released
    // when they were replaced.
    EXPECT_EQ(LiveBlocks(), 1U);
    FreeField(field);
    EXPECT_EQ(LiveBlocks(), 0U);
}

TEST_F(Bound, AConnectParameterEntryIsSplitAtItsFirstEqualsSignAndRefusedOver519Characters) {
    // Two characters and 517 more make 519, the longest entry accepted; the next line adds one and
    // is refused with -1.
    const std::string longest = "K=" + std::string(517, 'v');
    EXPECT_EQ(AddConnectParamEntry("L", longest), 1);
    EXPECT_EQ(AddConnectParamEntry("L", longest + "v"), -1);
    EXPECT_EQ(AddConnectParamEntry("L", "no equals sign"), -1);
    EXPECT_EQ(AddConnectParamEntry("L", "Options=a=b"), 1);
    // Just the two accepted entries reach the platform. A later equals sign belongs to the value,
    // so Options receives a=b.
    EXPECT_EQ(CallsOf("db.SetConnectParam L "),
              (std::vector<std::string>{"db.SetConnectParam L K=" + std::string(517, 'v'),
                                        "db.SetConnectParam L Options=a=b"}));
}

}  // namespace
}  // namespace velta::penrook
