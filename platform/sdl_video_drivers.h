#pragma once
// Which of SDL's video drivers a run may use, settled once before SDL's
// video starts: SDL left to itself tries drivers that cannot reach anyone
// (Wayland with no runtime directory), starts on compositors where it then
// crashes (no input seat) or draws frames nobody sees (cage), and falls
// back to drivers that draw into memory.

#include <string>

// Sets SDL's hints for the drivers and the Wayland driver's frames. Returns
// why the program cannot run on the display SDL would use, or an empty
// string when SDL may start.
std::string chooseVideoDrivers();

// Whether the driver SDL's video started with shows anything: SDL falls
// back to drivers that draw into memory when no display can be opened, and
// a program that nobody can see is of no use to a user.
bool videoDriverHasScreen();
