/*
 * Formats vectors and compares the result with the full expected string, one table row per vector;
 * no engine or scene is needed.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/shell/effects/VectorText.h"

namespace app {
namespace {

struct VectorCase {
    engine::Vector3 vector;
    std::string text;
};

// Labels a failing case by its expected text.
void PrintTo(const VectorCase& c, std::ostream* out) { *out << c.text; }

class VectorTextCases : public testing::TestWithParam<VectorCase> {};

TEST_P(VectorTextCases, TwoDecimalsInBrackets) {
    EXPECT_EQ(VectorText::Format(GetParam().vector), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Vectors, VectorTextCases,
                         testing::Values(VectorCase{{0, 0, 0}, "(0.00, 0.00, 0.00)"},
                                         VectorCase{{0.1f, -9.81f, 1}, "(0.10, -9.81, 1.00)"},
                                         // Exact halves in binary round away from zero.
                                         VectorCase{{0.125f, -0.375f, 2.5f}, "(0.13, -0.38, 2.50)"},
                                         VectorCase{{-0.004f, 0.004f, -0.006f}, "(0.00, 0.00, -0.01)"},
                                         VectorCase{{1234.5f, -20000, 0.999f},
                                                    "(1234.50, -20000.00, 1.00)"}));

}  // namespace
}  // namespace app
