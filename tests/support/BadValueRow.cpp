/*
 * Holds a table of lines that are refused as hexadecimal values, each with the message its failure
 * must carry. In each row the message repeats the line byte for byte after a dollar sign, both
 * inside single quotes, so "55h" gives '$55h' and "$55" gives '$$55'. A row whose line changes
 * therefore needs its message changed too.
 */
#include "tests/support/BadValueRow.h"

namespace bytrow::test {

using namespace std::string_literals;

const std::vector<BadValueRow>& BadValueRows()
{
    // Built at the first call and kept to the program's end, so callers may hold the reference.
    // The Nul row needs the s suffix on both literals: as plain literals they would end at the
    // NUL, leaving the line as just "5".
    static const std::vector<BadValueRow> rows{
        {"BlankBefore", " 55", "'$ 55' is not a valid integer value"},
        {"BlankAfter", "55 ", "'$55 ' is not a valid integer value"},
        {"BlankInside", "5 5", "'$5 5' is not a valid integer value"},
        {"TabBefore", "\t55", "'$\t55' is not a valid integer value"},
        {"CPrefix", "0x55", "'$0x55' is not a valid integer value"},
        {"UpperCPrefix", "0X55", "'$0X55' is not a valid integer value"},
        {"PlusSign", "+55", "'$+55' is not a valid integer value"},
        {"PlusSignOnOneDigit", "+1", "'$+1' is not a valid integer value"},
        {"MinusSign", "-55", "'$-55' is not a valid integer value"},
        {"MinusSignOnOneDigit", "-1", "'$-1' is not a valid integer value"},
        {"HSuffix", "55h", "'$55h' is not a valid integer value"},
        {"SecondDollar", "$55", "'$$55' is not a valid integer value"},
        {"NotHexadecimal", "zz", "'$zz' is not a valid integer value"},
        {"LetterAfterF", "G", "'$G' is not a valid integer value"},
        {"LowerLetterAfterF", "5g", "'$5g' is not a valid integer value"},
        {"LooksLikeMarkup", "<b>55</b>", "'$<b>55</b>' is not a valid integer value"},
        {"NineSignificantDigits", "100000000", "'$100000000' is not a valid integer value"},
        {"TenSignificantDigits", "1234567890", "'$1234567890' is not a valid integer value"},
        {"OneAboveTheLargest", "FFFFFFFF0", "'$FFFFFFFF0' is not a valid integer value"},
        {"LeadingZerosThenNineDigits", "000123456789", "'$000123456789' is not a valid integer value"},
        {"HighBytes", "\x80\xFF", "'$\x80\xFF' is not a valid integer value"},
        {"HighByteAfterADigit", "5\xB5", "'$5\xB5' is not a valid integer value"},
        {"AccentedLetterAfterADigit", "5\xE9", "'$5\xE9' is not a valid integer value"},
        {"Nul", "5\0"s, "'$5\0' is not a valid integer value"s},
    };
    return rows;
}

} // namespace bytrow::test
