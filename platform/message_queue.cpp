/*
 * Keeps messages first in, first out, beside one pending quit. takeMessage drains the waiting
 * messages before it hands out the quit, then clears the flag so that the quit comes once.
 */
#include "platform/message_queue.h"

#include <algorithm>

void queueMessage(PlatformMessageQueue& queue, const PlatformMessage& message) {
    queue.messages.push_back(message);
}

void postQuit(PlatformMessageQueue& queue, int exitCode) {
    queue.quitPosted = true;
    queue.quitExitCode = exitCode;
}

bool takeMessage(PlatformMessageQueue& queue, PlatformMessage& message) {
    if (!queue.messages.empty()) {
        message = queue.messages.front();
        queue.messages.pop_front();
        return true;
    }
    if (queue.quitPosted) {
        queue.quitPosted = false;
        // The exit code travels in wParam.
        message = {nullptr, messageQuit, static_cast<std::uintptr_t>(queue.quitExitCode), 0};
        return true;
    }
    return false;
}

// The quit has no window, so this never drops it; the other messages keep their order.
void dropMessagesOf(PlatformMessageQueue& queue, PlatformWindow window) {
    std::erase_if(queue.messages,
                  [window](const PlatformMessage& message) { return message.window == window; });
}
