/*
 * Takes three hexadecimal values from source text through the split into tokens, then on to a
 * literal row and to bytes.
 */
#include <gtest/gtest.h>

#include "ByteImage.h"
#include "LiteralRows.h"
#include "SourceSplitting.h"

using namespace bytrow;

TEST(RoundTrip, ThreeValues)
{
    const LineList tokens = SplitSourceText("55 8B EC\r\n");
    EXPECT_EQ(tokens, (LineList{"55", "8B", "EC"}));
    EXPECT_EQ(BuildLiteralRows(tokens), LineList{"0x55,0x8B,0xEC,"});
    EXPECT_EQ(BuildByteImage(tokens), std::string("\x55\x8B\xEC"));
}
