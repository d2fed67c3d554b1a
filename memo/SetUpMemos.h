#pragma once

namespace bytrow {

// Sets the running application up for its memos: what a screen reader sees
// of them (see TMemoAccessible). Once, right after the application object is
// made.
void SetUpMemos();

} // namespace bytrow
