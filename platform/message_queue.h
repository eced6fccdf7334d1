#pragma once
// A thread's message queue as the shell expects every platform to keep it:
// messages are taken in the order they came, one at a time, and a posted
// quit message is handed out only once no other message waits, as a posted
// quit is on Windows. The backends fill it from their own events (SDL's, the
// page's, the capture's key script) and hand it to platformPeekMessage.

#include <deque>

#include "platform/platform.h"

struct PlatformMessageQueue {
    std::deque<PlatformMessage> messages;
    bool quitPosted = false;
    int quitExitCode = 0;
};

// Queues a message behind those already waiting.
void queueMessage(PlatformMessageQueue& queue, const PlatformMessage& message);

// Posts the quit message with its exit code; a later post replaces it.
void postQuit(PlatformMessageQueue& queue, int exitCode);

// Takes the next message, or the quit message once nothing else waits.
// False when the queue is empty.
bool takeMessage(PlatformMessageQueue& queue, PlatformMessage& message);

// Drops the messages of a window that is gone.
void dropMessagesOf(PlatformMessageQueue& queue, PlatformWindow window);
