#pragma once

namespace bytrow {

// Sets the running application up as the program is: its title (see
// ApplicationTitle) and what a screen reader sees of its memos. Once, right
// after the application object is made.
void SetUpApplication();

// A request to end the program, from outside (a signal) or from the system
// (a close the window could not take): every window closes as its close
// button would, a box the window waits on first; a command under way ends as
// it does then (a save is taken back, or finished where it is past the point
// of no return), and the event loop ends once the window has gone.
void EndTheProgram();

} // namespace bytrow
