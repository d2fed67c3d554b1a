#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "tests/support/NamedRow.h"
#include "textmodel/Advances.h"
#include "textmodel/CaretMoves.h"
#include "textmodel/TextModel.h"

namespace bytrow::test {

namespace {

// A place in a row, in 64ths of a pixel, and the byte place the caret goes
// to: before a byte when the place is nearer its left edge than its right.
struct AtXRow : NamedRow {
    std::int32_t width; // of every byte, in 64ths
    std::int64_t x;
    std::size_t pos;
};

class CaretAtX : public ::testing::TestWithParam<AtXRow> {};

TEST_P(CaretAtX, GoesToTheNearerEdge)
{
    std::array<std::int32_t, 256> widths{};
    widths.fill(GetParam().width);
    TextModel model;
    model.SetLayout(Advances(widths), 0);
    model.SetText("abc");
    EXPECT_EQ(CaretMoves::AtX(model, 0, GetParam().x), (CaretMoves::Caret{GetParam().pos, false}));
}

INSTANTIATE_TEST_SUITE_P(Places, CaretAtX,
    ::testing::Values(AtXRow{"LeftEdge", 3, 0, 0},
        AtXRow{"OneIntoAnOddWidthIsNearerItsLeftEdge", 3, 1, 0},
        AtXRow{"TwoIntoAnOddWidthIsNearerItsRightEdge", 3, 2, 1},
        AtXRow{"OneIntoTheSecondByte", 3, 4, 1},
        AtXRow{"HalfwayGoesAfter", 4, 2, 1},
        AtXRow{"JustBeforeHalfway", 4, 1, 0},
        AtXRow{"TheLeftEdgeOfANarrowestByte", 1, 0, 0},
        AtXRow{"TheRightEdgeOfANarrowestByte", 1, 1, 1},
        AtXRow{"BeforeTheRow", 3, -100, 0},
        AtXRow{"PastTheRow", 3, 100, 3}),
    RowName);

} // namespace

} // namespace bytrow::test
