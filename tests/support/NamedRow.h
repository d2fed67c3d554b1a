#pragma once

#include <concepts>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace bytrow::test {

// The first member of every row of a parameterised table: the row's name,
// which ends its test's name ("LineEnds/SplitFileLinesTest.GivesTheLines/CrLf")
// and stands for the row wherever GoogleTest prints it. A row derives from
// it and lists its name first:
//
//     struct SplitRow : NamedRow {
//         std::string text;
//         LineList tokens;
//     };
//     INSTANTIATE_TEST_SUITE_P(Spaces, SplitSourceTextTest,
//         ::testing::Values(SplitRow{"OneSpace", " ", {""}}), RowName);
struct NamedRow {
    const char* name;

    // Without this GoogleTest would print a row as its raw bytes, which
    // change from run to run. A template taking any row, so that it matches
    // as exactly as GoogleTest's own and, being more constrained, wins.
    template <typename Row>
    requires std::derived_from<Row, NamedRow>
    friend void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }
};

// The test name of a row, for the last argument of INSTANTIATE_TEST_SUITE_P.
inline constexpr auto RowName = []<std::derived_from<NamedRow> Row>(
                                    const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); };

} // namespace bytrow::test
