#pragma once

#include <chrono>

// Private to platform/: bounds the time the rest of the process may take once the program's
// last window has gone: the desktop toolkit's teardown, the static destructors and SDL's
// shutdown after main. Qt 6.4's Wayland platform can wait for ever in that teardown (its event
// thread stays in wl_display_read_events while the display waits for it); the user has closed
// the program by then, so once `limit` has passed the process ends at once with exitCode,
// whatever its threads are doing and without touching a stdio stream (one may be locked by a
// thread blocked on a full pipe). A process that ends in time ends as usual, with its own exit
// code and its streams flushed; the deadline cannot be taken back. It takes SIGALRM for itself.
void StartTeardownDeadline(std::chrono::milliseconds limit, int exitCode);
