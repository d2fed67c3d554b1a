#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "lineview/DisplayLineMap.h"

class QFont;
class QsciScintillaBase;

namespace bytrow {

// Measures for the line view of a wrapping memo what only its editor knows:
// the most width each byte can take in the font it draws with, the width its
// lines wrap at, and where the pieces of a wrapped line start.
class TMemoMeasure {
public:
    // The editor's margins: the memo keeps every one at no width.
    static constexpr unsigned long Margins = 5;

    explicit TMemoMeasure(const QsciScintillaBase& editor);

    // Takes the widths of the font the editor now draws with.
    void MeasureFont(const QFont& drawn);

    // Upper bounds of the width each byte value takes on screen, so lines
    // that cannot reach the wrap width are passed over.
    const DisplayLineMap::ByteWidths& Widths() const { return widths_; }

    // The width, in pixels, the editor's lines wrap at.
    std::size_t WrapWidth() const;

    // Whether a line of `text` can reach the wrap width (see
    // DisplayLineMap::AnyLineCanWrap).
    bool AnyLineCanWrap(std::string_view text) const
    {
        return DisplayLineMap::AnyLineCanWrap(text, widths_, WrapWidth());
    }

    // Where the later pieces of line `docLine` of the editor's text start,
    // as offsets from `start`, the line's first position; `line` holds its
    // bytes. Empty for a line that shows whole.
    std::vector<std::uint32_t> Pieces(std::string_view line, std::size_t docLine, std::size_t start) const;

private:
    const QsciScintillaBase& editor_;
    DisplayLineMap::ByteWidths widths_{};
};

} // namespace bytrow
