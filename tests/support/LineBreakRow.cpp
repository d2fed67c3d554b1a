/*
 * Holds the table of texts and the lines they break into. A break closes a line and does not open
 * one: "a\r\n" gives one line, "\r\n\r\n" gives two empty ones and an empty text gives none.
 */
#include "tests/support/LineBreakRow.h"

namespace bytrow::test {

using namespace std::string_literals;

const std::vector<LineBreakRow>& LineBreakRows()
{
    // In the NUL row the literals are split so that \0 and the 5 after it are not read as the one
    // octal escape \05, and the s suffix keeps the bytes past the NUL.
    static const std::vector<LineBreakRow> rows{
        {"Empty", "", {}},
        {"OneLineWithoutBreak", "55", {"55"}},
        {"OneByteWithoutBreak", "a", {"a"}},
        {"BreakAtTheEndAddsNoLine", "55\r\n", {"55"}},
        {"OneByteAndBreak", "a\r\n", {"a"}},
        {"CrLf", "55\r\n8B\r\nEC", {"55", "8B", "EC"}},
        {"CrLfBetweenTwoBytes", "a\r\nb", {"a", "b"}},
        {"LoneCr", "55\r8B", {"55", "8B"}},
        {"LoneCrBetweenTwoBytes", "a\rb", {"a", "b"}},
        {"LoneCrAtTheEndAddsNoLine", "a\r", {"a"}},
        {"LoneLf", "55\n8B", {"55", "8B"}},
        {"LoneLfBetweenTwoBytes", "a\nb", {"a", "b"}},
        {"LoneLfAtTheEndAddsNoLine", "a\n", {"a"}},
        {"LfCrIsTwoBreaks", "55\n\r8B", {"55", "", "8B"}},
        {"LfCrBetweenTwoBytesIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
        {"CrCrLfIsTwoBreaks", "55\r\r\n8B", {"55", "", "8B"}},
        {"OnlyABreak", "\r\n", {""}},
        {"OnlyTwoBreaks", "\r\n\r\n", {"", ""}},
        {"EmptyLineBetween", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"EmptyLinesKept", "\r\n\r\n55\r\n\r\n", {"", "", "55", ""}},
        {"BlanksAndTabsKept", "  55 \r\n\t8B", {"  55 ", "\t8B"}},
        {"SpacesAndOtherBytesKept", " 5\t5 \r\n\xff\x80", {" 5\t5 ", "\xff\x80"}},
        {"NulIsAByteLikeAnyOther",
            "5\0"
            "5\r\n\0"s,
            {"5\0"
             "5"s,
                "\0"s}},
    };
    return rows;
}

} // namespace bytrow::test
