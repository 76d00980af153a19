#include "engine/Statics.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(StaticsTest, OneResetRunsEveryRegistrationOnceInOrderAndANameIsRegisteredOnce)
{
    std::vector<std::string> ran;
    engine::Statics::Register("Test.First", [&] { ran.push_back("first"); });
    engine::Statics::Register("Test.Second", [&] { ran.push_back("second"); });
    // A subsystem built again registers again: its newer reset stands, in its old place.
    engine::Statics::Register("Test.First", [&] { ran.push_back("first again"); });
    engine::Statics::ResetAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"first again", "second"}));
    const auto names = engine::Statics::Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Test.First"), 1);
    // Nothing may call into this test's locals once it has ended.
    engine::Statics::Register("Test.First", nullptr);
    engine::Statics::Register("Test.Second", nullptr);
    engine::Statics::ResetAll();
    EXPECT_EQ(ran.size(), 2u);
}

} // namespace
