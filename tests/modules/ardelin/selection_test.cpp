// The exported selection of a legal commitment, cancelled: nothing chosen, the caller's argument
// and task code kept, the task state read and saved under the register's task.
#include "ardelin_fixture.h"

namespace velta::test {
namespace {

constexpr uint16_t kCallerTask = 166;

TEST_F(ArdelinTest, ACancelledSelectionAnswersZeroAndKeepsTheCallersArgumentAndTask) {
    StartArdelin();
    RubTaskState state{};
    state.initialised = 1;
    state.orgUnit = 9;  // no such accounting object: the form's opening clears it
    StoreState(state);
    Host().systemInfo().taskCode = kCallerTask;
    Script().Press(kEventCancel);
    int32_t record = 77;
    EXPECT_EQ(Call<decl::ardelin::f_RubRecSel_>(&record), 0);
    EXPECT_EQ(record, 77);
    EXPECT_EQ(Host().systemInfo().taskCode, kCallerTask);
    EXPECT_EQ(int{StoredState().orgUnit}, 0);
    EXPECT_EQ(int{StoredState().initialised}, 1);
}

}  // namespace
}  // namespace velta::test
