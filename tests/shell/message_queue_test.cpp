// The message queue every platform keeps: messages in order, one at a time,
// and the quit message only once nothing else waits, whenever it was posted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_queue.h"

namespace {

// Turns a small integer into a distinct window value; the tests here only compare these values and
// never use them as real windows.
PlatformWindow windowNumber(int number) {
    return reinterpret_cast<PlatformWindow>(static_cast<std::uintptr_t>(number));
}

// The key code travels in wParam, so in ASCII 'W' is recorded as 87 and 'R' as 82.
PlatformMessage keyDown(int window, int key) {
    return {windowNumber(window), messageKeyDown, static_cast<std::uintptr_t>(key), 0};
}

// What the queue hands out until it is empty, as "id:wParam".
std::vector<std::string> drained(PlatformMessageQueue& queue) {
    // Takes messages until takeMessage returns false; every quit message handed out must carry no
    // window.
    std::vector<std::string> taken;
    PlatformMessage message{};
    while (takeMessage(queue, message)) {
        taken.push_back(std::to_string(message.id) + ":" + std::to_string(message.wParam));
        if (message.id == messageQuit) {
            EXPECT_EQ(message.window, nullptr);
        }
    }
    return taken;
}

TEST(MessageQueue, HandsOutMessagesInOrderAndTheQuitLast) {
    struct Case {
        const char* what;
        bool quitFirst;
        std::vector<int> quitCodes;
        std::vector<std::string> expected;
    };
    const std::string keyW = std::to_string(messageKeyDown) + ":87";
    const std::string keyR = std::to_string(messageKeyDown) + ":82";
    // The quit code travels in wParam, so each case appends the code it expects to this prefix.
    const std::string quit = std::to_string(messageQuit) + ":";
    const Case cases[] = {
        // clang-format off
        {"no quit", false, {}, {keyW, keyR}},
        {"a quit posted before the keys still comes after them", true, {3}, {keyW, keyR, quit + "3"}},
        {"a quit posted after them", false, {0}, {keyW, keyR, quit + "0"}},
        {"the last quit posted is the one handed out, once", false, {1, 7}, {keyW, keyR, quit + "7"}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatformMessageQueue queue;
        // Posting before the keys shows that the quit is held back until every other message has
        // been handed out.
        if (c.quitFirst) {
            for (const int code : c.quitCodes) postQuit(queue, code);
        }
        queueMessage(queue, keyDown(1, 'W'));
        queueMessage(queue, keyDown(1, 'R'));
        if (!c.quitFirst) {
            for (const int code : c.quitCodes) postQuit(queue, code);
        }
        EXPECT_EQ(drained(queue), c.expected);
        // Once the quit has been handed out, the posted flag is cleared, so a drained queue holds
        // nothing more.
        EXPECT_FALSE(queue.quitPosted);
    }
}

TEST(MessageQueue, AWindowThatIsGoneTakesItsMessagesWithIt) {
    PlatformMessageQueue queue;
    queueMessage(queue, keyDown(1, 'A'));
    queueMessage(queue, keyDown(2, 'B'));
    queueMessage(queue, keyDown(1, 'C'));
    postQuit(queue, 0);
    // Both of window 1's messages go, while window 2's B (66) and the quit, which belongs to no
    // window, stay in their order.
    dropMessagesOf(queue, windowNumber(1));
    const std::string down = std::to_string(messageKeyDown) + ":";
    EXPECT_EQ(drained(queue),
              (std::vector<std::string>{down + "66", std::to_string(messageQuit) + ":0"}));
}

}  // namespace
