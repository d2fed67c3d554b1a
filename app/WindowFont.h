#pragma once

#include <QFont>

namespace bytrow {

// The program's face: "MS Sans Serif" 8 points at 96 pixels per inch (a
// character height of 11 pixels), in the first of "MS Sans Serif",
// "Microsoft Sans Serif" and "DejaVu Sans" that the system has as a face
// that scales. The window and its controls are drawn in it, and so are the
// boxes: the same face, which Qt scales with the dots per inch of the screen
// each stands on. Windows' own "MS Sans Serif" is a bitmap face of a few
// sizes, which Qt asks for by the height of the whole cell as if it were the
// characters' (its 8 points come out as the 10-point size, 16 pixels high
// where 13 were meant); its TrueType twin "Microsoft Sans Serif" stands in
// for it there, and DejaVu Sans where neither is (Linux, wine).
QFont WindowFont();

} // namespace bytrow
