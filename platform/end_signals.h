#pragma once
// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP), and the
// process a message box is shown from, on POSIX systems. The desktop
// platform calls these; nothing here knows of SDL or of any window system.
//
// A message box waits on the user, and SDL shows its boxes from a forked
// process that it waits for: a signal's handler must end that process for
// the wait to end. The handler and the box's process share a record in
// memory mapped for both, where the box's process writes its id and reads
// whether the program is to end.

// Catches the end signals; called by the first platform operation that may
// wait on the user or open the display, any later call does nothing. A
// signal the program was started with ignored (nohup's hang-up, for one)
// stays ignored. Without shared memory the signals keep their default
// action and end the program at once.
void catchEndSignals();

// Whether an end signal has come. The handler only records it (and ends a
// message box's process); the platform's message queue hands out the quit.
bool endRequested();

// Brackets the showing of a message box: a process forked in between is
// the box's. It runs with the end signals at their default action, so that
// the handler can end it, and with a PATH that finds no program: SDL would
// otherwise show the box through zenity where it finds one (on Wayland
// with no X display), and there Escape answers Yes as Return does, turning
// the start question's No into fullscreen. With zenity failing to start
// SDL shows its own X11 box, where Escape is No, or, with no X display,
// the box fails and the message goes to standard error.
void beginMessageBoxProcess();
void endMessageBoxProcess();
