#pragma once

namespace bytrow {

// Sets the running application up as the program is: its title (see
// ApplicationTitle) and what a screen reader sees of its memos. Once, right
// after the application object is made.
void SetUpApplication();

} // namespace bytrow
