// QUENTAR's list objects: copies kept in insertion or sorted order, deletion, destruction.
#include "host_fixture.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

namespace quentar = decl::quentar;

// Exercises QUENTAR's list objects with plain int items, calling each list procedure through the
// host. The fixture creates a new list for each test, and Values reads it back by index up to its
// count, so contents and order are checked together. ByValue supplies the ascending order for
// sorting and sorted insertion.
int ByValue(const void* a, const void* b) { return *static_cast<const int*>(a) - *static_cast<const int*>(b); }

class ListObjectsTest : public HostTest {
protected:
    void SetUp() override {
        StartHost();
        // The item size must match the int that Add passes and Values reads.
        ASSERT_EQ(Call<quentar::s_ListObject_CreateGroup_>(&list_, 32, uint32_t{sizeof(int)}), 1);
    }
    // Passes the address of a parameter that is gone on return, so the list has to keep its own
    // copy.
    void Add(int value) { Call<quentar::s_ListObject_Add_>(&list_, static_cast<const void*>(&value)); }
    std::vector<int> Values() {
        std::vector<int> values;
        for (uint32_t i = 0; i < list_.count; ++i)
            values.push_back(*static_cast<int*>(Call<quentar::s_ListObject_Item_>(&list_, i)));
        return values;
    }

    quentar::ListObject list_;
};

TEST_F(ListObjectsTest, KeepsCopiesInOrder) {
    for (int value : {3, 1, 2}) Add(value);
    EXPECT_EQ(Values(), (std::vector<int>{3, 1, 2}));
    // Sorting comes first because AddSort_ then places 4 and 0 into an ordered list.
    EXPECT_EQ(Call<quentar::s_ListObject_Sort_>(&list_, &ByValue), 1);
    const int four = 4;
    const int zero = 0;
    Call<quentar::s_ListObject_AddSort_>(&list_, static_cast<const void*>(&four), &ByValue);
    Call<quentar::s_ListObject_AddSort_>(&list_, static_cast<const void*>(&zero), &ByValue);
    EXPECT_EQ(Values(), (std::vector<int>{0, 1, 2, 3, 4}));
    // Deletion takes the item's pointer, not its index. Index 2 holds the value 2, and four items
    // remain, so index 4 is past the end.
    EXPECT_EQ(Call<quentar::s_ListObject_Delete_>(&list_, Call<quentar::s_ListObject_Item_>(&list_, 2u)), 1);
    EXPECT_EQ(Values(), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(Call<quentar::s_ListObject_Item_>(&list_, 4u), nullptr);
}

TEST_F(ListObjectsTest, DestroyedListRefusesEveryOperation) {
    Add(1);
    EXPECT_EQ(Call<quentar::s_ListObject_Destroy_>(&list_), 1);
    EXPECT_EQ(list_.count, 0);
    // A second destroy returns 0 instead of failing harder.
    EXPECT_EQ(Call<quentar::s_ListObject_Destroy_>(&list_), 0);
    const int value = 2;
    EXPECT_EQ(Call<quentar::s_ListObject_Add_>(&list_, static_cast<const void*>(&value)), 0);
    EXPECT_EQ(Call<quentar::s_ListObject_Item_>(&list_, 0u), nullptr);
}

}  // namespace
}  // namespace velta::test
