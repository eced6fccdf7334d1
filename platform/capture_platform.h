#pragma once
// The platform of drape-capture: no display and no window. The capture draws
// into its own offscreen GL context and hands the shell the messages of its
// key script through this queue, so that the program's own loop pass takes
// them one at a time, exactly as it takes a window system's.

#include "platform/platform.h"

// Queues a message for a later platformPeekMessage, behind those already
// queued.
void captureQueueMessage(const PlatformMessage& message);
