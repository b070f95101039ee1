// What the person or the system asks of an interactive session from outside
// its input: Ctrl+C, which interrupts what is being typed, and SIGTERM,
// SIGHUP or a closed Windows console, which end the session as `quit` does.
// Neither ends the program at once: the handlers only note the request, and
// the line readers act on it, so the host still unloads the plug-in and
// writes its table.
#pragma once

#include <ostream>
#include <string>

namespace keyfold_host {

// Installs the handlers; later calls do nothing. On Linux the handlers do not
// restart an interrupted read, so a blocked read returns to its caller. On
// Windows the console's control handler also keeps a closed console's
// process alive until the program has ended its session (at exit).
void CatchSessionSignals();

// Whether Ctrl+C was pressed since the last call; clears the note.
bool TakeInterrupt();
// Notes a Ctrl+C seen by a reader rather than by a handler (a Windows
// console read that Ctrl+C aborted).
void NoteInterrupt();

// The name of the signal or event that asked the session to end ("SIGTERM",
// "SIGHUP", "the console closing"), or empty while none has.
std::string EndRequest();

// Whether the session was asked to end (SIGTERM, SIGHUP, a closed console);
// said once, on the first read that finds it, so that the transcript tells
// why the session ended.
bool SessionEnding(std::ostream& out);

}  // namespace keyfold_host
