#pragma once
// Key scripts: the key presses and releases of a capture, by frame number.
//
//   # comment
//   100 down B
//   140 up B
//   200 tap R
//
// Frames count from 1 to lastScriptFrame. Before frame FRAME is drawn the key
// goes down or up; tap puts it down before FRAME and up again before
// FRAME + 1, so that it is held for exactly one pass of the loop. Keys are named as in the README's
// key table, in any case. F1 and Escape are refused: a capture has no window
// to switch and ends after --frames.
//
// A script is at most maximumKeyScriptBytes long: room for some 80 000
// events ("123456 tap B" and its line end are 13 bytes), far more than a
// capture scripts, while a file named by mistake (a device, a disk image, a
// pipe that never ends) is refused after a megabyte instead of filling the
// memory.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The last frame a script may name: as many frames as a capture draws at
// most (--frames) and a page's replay stops after. A tap there is released
// before frame lastScriptFrame + 1, which an int holds with room to spare.
inline constexpr int lastScriptFrame = 999999;

// The longest key script, in bytes (1 MB).
inline constexpr std::size_t maximumKeyScriptBytes = 1048576;

struct KeyEvent {
    int frame;       // applied before this frame is drawn, from 1
    bool down;       // true: the key goes down; false: up
    int virtualKey;  // the Windows virtual-key code the programs' keyDown uses
};

// Reads the script at `path`. The events come out in the order they apply:
// by frame, the release of a tap first, then the file's own order. On a bad
// line returns false with `error` naming the file, the line and what was
// expected, e.g. "keys.txt:3: unknown key 'Q' ..."; what the message quotes
// of the script or the path is shown as capture/quoted_input.h makes it. A
// file longer than maximumKeyScriptBytes is refused at the line where it
// passes the limit, and no more of it than one byte past the limit is read.
bool readKeyScript(const std::string& path, std::vector<KeyEvent>& events, std::string& error);

// The same for text already read; `fileName` is used in messages.
bool parseKeyScript(std::string_view text, std::string_view fileName, std::vector<KeyEvent>& events,
                    std::string& error);

// The events of `frame`, in the order they apply, from events[next] on;
// leaves `next` at the first event of a later frame.
std::span<const KeyEvent> takeKeyEvents(const std::vector<KeyEvent>& events, std::size_t& next,
                                        int frame);
