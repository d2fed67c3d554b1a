#pragma once

#include <QRect>

namespace bytrow::test {

// Where the window's controls sit as designed, in pixels for a text height of
// 13. The layout test scales them by the window's font; the memo tests lay
// out their memos the same way, so the memos wrap as in the window.
inline constexpr QRect DesignedMemo1{40, 32, 233, 369};
inline constexpr QRect DesignedMemo2{288, 32, 265, 369};
inline constexpr QRect DesignedButton1{440, 408, 113, 25};
inline constexpr QRect DesignedButton2{40, 416, 89, 25};
inline constexpr QRect DesignedButton3{216, 416, 75, 25};
inline constexpr QRect DesignedButton4{440, 440, 113, 25};

} // namespace bytrow::test
