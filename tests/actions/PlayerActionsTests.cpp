// The rule every player action keeps, run over the tables of cases beside each area's tests.
#include "actions/ActionsFixture.h"

#include <string>

namespace progression_test {

TEST_P(PlayerActionsTable, RefusalsChangeNothingAndADoneActionDoesAllOfIt)
{
    const ActionCase& c = GetParam();
    c.setUp(*this);
    const actions::PlayerAction action = c.action(*this);
    const std::string before = Snapshot();
    const MaybeRefusal refusal = actions::Perform(Parts(), action);
    if (c.refused) {
        ASSERT_TRUE(refusal) << "the action was done";
        EXPECT_EQ(refusal->reason, *c.refused) << refusal->message;
        EXPECT_FALSE(refusal->message.empty());
        EXPECT_EQ(Snapshot(), before);
        return;
    }
    ASSERT_FALSE(refusal) << refusal->message;
    if (c.verify) {
        c.verify(*this);
    }
}

} // namespace progression_test
