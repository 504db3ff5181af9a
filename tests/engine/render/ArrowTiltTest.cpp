/*
 * Checks how four arrow-key states become an acceleration vector. Each case goes through one pure
 * call, so no input device is needed.
 */
#include <gtest/gtest.h>

#include "engine/render/ArrowTilt.h"

namespace engine::test {
namespace {

struct TiltCase {
    const char* name;
    bool left, right, up, down;
    Vector3 expected;
};

class ArrowTiltTest : public ::testing::TestWithParam<TiltCase> {};

TEST_P(ArrowTiltTest, ArrowsTiltAPhoneLyingFlat) {
    const TiltCase& c = GetParam();
    EXPECT_EQ(ArrowTilt::Acceleration(c.left, c.right, c.up, c.down), c.expected);
}

// With no key held, the vector points along -z. Each key adds half a unit on its axis and leaves z
// at -1, so left and right together give -0.5 + 0.5 = 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, ArrowTiltTest,
    ::testing::Values(TiltCase{"None", false, false, false, false, {0, 0, -1}},
                      TiltCase{"Left", true, false, false, false, {-0.5f, 0, -1}},
                      TiltCase{"Right", false, true, false, false, {0.5f, 0, -1}},
                      TiltCase{"Up", false, false, true, false, {0, 0.5f, -1}},
                      TiltCase{"Down", false, false, false, true, {0, -0.5f, -1}},
                      TiltCase{"UpAndLeft", true, false, true, false, {-0.5f, 0.5f, -1}},
                      TiltCase{"OppositesCancel", true, true, true, true, {0, 0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
