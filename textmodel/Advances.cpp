#include "textmodel/Advances.h"

#include <algorithm>

namespace bytrow {

Advances::Advances()
{
    // One pixel a byte, eight to a tab stop: a memo not measured yet.
    widths_.fill(static_cast<std::int32_t>(Unit));
    widths_['\t'] = static_cast<std::int32_t>(8 * Unit);
    widest_ = 8 * Unit;
    narrowest_ = 1;
}

Advances::Advances(const std::array<std::int32_t, 256>& widths) : widths_(widths)
{
    // Every byte moves the pen, or a row could hold endless bytes.
    for (std::int32_t& width : widths_)
        width = std::max(width, std::int32_t{1});
    widest_ = *std::max_element(widths_.begin(), widths_.end());
    // A tab just short of its stop moves the pen by a 64th.
    narrowest_ = widest_;
    for (int b = 0; b < 256; ++b) {
        if (b != '\t' && b != '\r' && b != '\n')
            narrowest_ = std::min<std::int64_t>(narrowest_, widths_[b]);
    }
}

} // namespace bytrow
