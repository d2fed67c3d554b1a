/*
 * Holds the table of file bytes and the memo text expected from them. Each value in the memo ends
 * with CR LF, whatever ended it in the file. A space and a line break each separate on their own,
 * so "55 \r\n8B \r\n" has an empty line between 55 and 8B.
 */
#include "tests/support/LoadRow.h"

namespace bytrow::test {

using namespace std::string_literals;

const std::vector<LoadRow>& LoadRows()
{
    // The NUL rows need the s suffix: cut at the NUL, their texts would still give the expected
    // memo and no longer show that the rest is ignored.
    static const std::vector<LoadRow> rows{
        {"EmptyFile", "", ""},
        {"OnlyLineBreaks", "\r\n\r\n", ""},
        {"ValuesEndingWithSpace", "55 8B EC \r\n", "55\r\n8B\r\nEC\r\n"},
        {"LastValueWithoutSpace", "55 8B EC\r\n", "55\r\n8B\r\nEC\r\n"},
        {"NoLineBreakAtTheEnd", "55 8B EC", "55\r\n8B\r\nEC\r\n"},
        {"OneValuePerCrLfLine", "55\r\n8B\r\nEC\r\n", "55\r\n8B\r\nEC\r\n"},
        {"OneValuePerLfLine", "55\n8B\nEC\n", "55\r\n8B\r\nEC\r\n"},
        {"OneValuePerCrLine", "55\r8B\rEC\r", "55\r\n8B\r\nEC\r\n"},
        {"ValuesOnTwoLines", "AA BB\r\nCC DD ", "AA\r\nBB\r\nCC\r\nDD\r\n"},
        {"TwoSpacesGiveAnEmptyLine", "AA  BB ", "AA\r\n\r\nBB\r\n"},
        {"LoneCrBetweenValues", "AA\rBB ", "AA\r\nBB\r\n"},
        {"LfCrGivesAnEmptyLine", "AA\n\rBB ", "AA\r\n\r\nBB\r\n"},
        {"SpaceBeforeEveryLineBreak", "55 \r\n8B \r\n", "55\r\n\r\n8B\r\n"},
        {"NulEndsTheInput", "AA BB\0CC DD "s, "AA\r\nBB\r\n"},
        {"NulAfterASpaceEndsTheInput", "AA BB \0CC DD "s, "AA\r\nBB\r\n"},
        {"NulFirst", "\0AA BB "s, ""},
        {"HighBytesStay", "\x80\xFF \xC3\xA9\r\n", "\x80\xFF\r\n\xC3\xA9\r\n"},
        {"BlankLinesAfterLastSpace", "55 8B \r\n\t\r\n", "55\r\n8B\r\n"},
        {"EndOfFileByteAfterLastLine", "55 8B EC\r\n\x1A", "55\r\n8B\r\nEC\r\n"},
        {"LastValueThenBlanks", "55 8B\t \t\r\n", "55\r\n8B\t\r\n"},
    };
    return rows;
}

} // namespace bytrow::test
