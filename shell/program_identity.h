#pragma once
// The program's name and icon as the desktop shows them. Each program's
// definitions are made at build time from its 128 x 128 menu icon
// (drape_add_program, packaging/embed_icon.py), so nothing is read from a file at run time.

#include "platform/platform.h"

extern const char programName[];
extern const PlatformIcon programIcon;
