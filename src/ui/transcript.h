// A transcript of a session: everything the player reads and types, appended
// to a file as UTF-8 text the way the line mode prints it, each command on a
// line of its own after "> ". It hears the game beside the front end, and
// is written out after every line, so that a crash loses nothing said.
#pragma once

// Opens the file at `path` for appending, created with the player's umask if
// it is new and never through a link planted at its name, and has it hear
// the game. False, with errno set, when it cannot be opened.
bool startTranscript(const char* path);

// Stops hearing the game and closes the file; false when some of it could
// not be written. Nothing happens when no transcript was started.
bool stopTranscript();
