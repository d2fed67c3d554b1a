#pragma once

#include "lag/LagInputs.h"

// One input of window_lag in this process: the window shown, its steps
// clicked one after the other from a thread of their own, each one's figures
// read from the event dispatcher once the window is idle again, and printed
// as "row", "info" and "stretch_at" lines (see WindowLag.cpp).
namespace bytrow::lag {

int RunInput(int argc, char** argv, const Input& input);

} // namespace bytrow::lag
