// A stored window place brought onto the displays there are now.
#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>
#include <vector>

namespace platform {
namespace {

struct FitCase {
    const char* name;
    WindowPlacement stored;
    std::vector<DisplayArea> displays;
    WindowPlacement expected;
};

class FitToDisplaysTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitToDisplaysTest, TheWindowCanBeReachedAgain)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(FitToDisplays(c.stored, c.displays), c.expected);
}

const DisplayArea kLaptop{0, 0, 1920, 1080};
const DisplayArea kRightMonitor{1920, 0, 2560, 1440};

INSTANTIATE_TEST_SUITE_P(
    Places, FitToDisplaysTest,
    ::testing::Values(
        FitCase{"OnItsDisplay",
                {100, 80, 540, 960, false, false},
                {kLaptop},
                {100, 80, 540, 960, false, false}},
        FitCase{"OnTheSecondDisplay",
                {2200, 100, 540, 960, true, false},
                {kLaptop, kRightMonitor},
                {2200, 100, 540, 960, true, false}},
        // The monitor it stood on was unplugged: the middle of the one left.
        FitCase{"ItsDisplayIsGone",
                {2200, 100, 540, 960, false, false},
                {kLaptop},
                {690, 60, 540, 960, false, false}},
        FitCase{"AboveEveryDisplay",
                {100, -2000, 540, 960, false, false},
                {kLaptop},
                {690, 60, 540, 960, false, false}},
        // Its title bar just over the top edge: it cannot be grabbed there.
        FitCase{"TitleBarOffTheTop",
                {100, -40, 540, 960, false, false},
                {kLaptop},
                {690, 60, 540, 960, false, false}},
        // Half over the right edge, but grabbable: it stays on its display, fully shown.
        FitCase{"PartlyOverTheEdge",
                {1700, 50, 540, 960, false, false},
                {kLaptop},
                {1380, 50, 540, 960, false, false}},
        // Taller than the smaller screen it comes back on: it shrinks, keeping its shape.
        FitCase{"TooTallForTheScreen",
                {2200, 100, 720, 1280, false, false},
                {kLaptop},
                {656, 0, 607, 1080, false, false}},
        FitCase{"NoDisplaysKnown",
                {5000, 5000, 540, 960, false, false},
                {},
                {5000, 5000, 540, 960, false, false}}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace platform
