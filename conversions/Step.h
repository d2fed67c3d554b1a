#pragma once

#include <functional>

namespace bytrow {

// Runs between the pieces of a long piece of work, and every few milliseconds
// while a file keeps the work waiting, so the caller can handle its events.
// It may throw to stop the work. Until the work has a point of no return,
// the exception leaves the work, and what the work was changing is left as
// it was before it started. Past that point a stop no longer takes anything
// back: the work that has one says what it does with a stop then (a save,
// WriteFileBytes: the file is finished first, and the stop is dropped, or
// thrown once the file is whole).
using Step = std::function<void()>;

} // namespace bytrow
