#pragma once

#include <functional>

namespace bytrow {

// Runs between the pieces of a long piece of work, and every few milliseconds
// while a file keeps the work waiting, so the caller can handle its events.
// It may throw to stop the work: the exception leaves the work, and whatever
// the work was changing is left as it was before it started.
using Step = std::function<void()>;

} // namespace bytrow
