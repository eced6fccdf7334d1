// Display-list names: handed out lowest first from 1, in runs of any length,
// freed in any pieces, and never past the last 32-bit name.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/webgl/list_names.h"

namespace {

struct Step {
    enum { reserve, release, markUsed } action;
    std::uint32_t first;     // release and markUsed
    std::uint32_t count;     // reserve and release
    std::uint32_t expected;  // what reserve returns
};

struct Scenario {
    const char* name;
    Step steps[8];
    int stepCount;
};

TEST(ListNames, TheLowestRunOfUnusedNames) {
    const Scenario scenarios[] = {
        // clang-format off
        {"one at a time", {{Step::reserve, 0, 1, 1}, {Step::reserve, 0, 1, 2}, {Step::reserve, 0, 1, 3}}, 3},
        // clang-format on
        {"a freed name is taken again first",
         // clang-format off
         {{Step::reserve, 0, 3, 1}, {Step::release, 2, 1, 0}, {Step::reserve, 0, 1, 2}, {Step::reserve, 0, 1, 4}},
         // clang-format on
         4},
        {"a hole too small is passed over",
         // clang-format off
         {{Step::reserve, 0, 5, 1}, {Step::release, 2, 2, 0}, {Step::reserve, 0, 3, 6}, {Step::reserve, 0, 2, 2}},
         // clang-format on
         4},
        {"a run cut in the middle",
         // clang-format off
         {{Step::reserve, 0, 10, 1}, {Step::release, 4, 3, 0}, {Step::reserve, 0, 3, 4}, {Step::reserve, 0, 1, 11}},
         // clang-format on
         4},
        {"a name used by glNewList is skipped",
         // clang-format off
         {{Step::markUsed, 2, 0, 0}, {Step::reserve, 0, 1, 1}, {Step::reserve, 0, 1, 3}}, 3},
        // clang-format on
        {"freeing what is not used changes nothing",
         // clang-format off
         {{Step::release, 1, 100, 0}, {Step::reserve, 0, 2, 1}, {Step::release, 50, 3, 0}, {Step::reserve, 0, 1, 3}},
         // clang-format on
         4},
        // clang-format off
        {"no names asked for, none given", {{Step::reserve, 0, 0, 0}, {Step::reserve, 0, 1, 1}}, 2},
        // clang-format on
        {"every name at once, then none is left",
         // clang-format off
         {{Step::reserve, 0, UINT32_MAX, 1}, {Step::reserve, 0, 1, 0}, {Step::release, 7, 1, 0},
          {Step::reserve, 0, 2, 0}, {Step::reserve, 0, 1, 7}},
         // clang-format on
         5},
        {"a run up to the last name",
         // clang-format off
         {{Step::markUsed, 5, 0, 0}, {Step::reserve, 0, UINT32_MAX - 5, 6}, {Step::reserve, 0, 4, 1},
          {Step::reserve, 0, 1, 0}},
         // clang-format on
         4},
        {"freeing past the last name stops there",
         // clang-format off
         {{Step::reserve, 0, 3, 1}, {Step::release, UINT32_MAX - 1, 100, 0}, {Step::release, 2, UINT32_MAX, 0},
          {Step::reserve, 0, 2, 2}},
         // clang-format on
         4},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        ListNames names;
        for (int i = 0; i < scenario.stepCount; ++i) {
            const Step& step = scenario.steps[i];
            switch (step.action) {
            case Step::reserve:
                EXPECT_EQ(names.reserve(step.count), step.expected) << "step " << i;
                break;
            case Step::release: names.release(step.first, step.count); break;
            case Step::markUsed: names.markUsed(step.first); break;
            }
        }
    }
}

TEST(ListNames, WhichNamesAreUsed) {
    ListNames names;
    EXPECT_EQ(names.reserve(4), 1u);
    names.markUsed(9);
    names.release(2, 2);
    const bool used[11] = {false, true,  false, false, true, false,
                           false, false, false, true,  false};
    for (std::uint32_t name = 0; name < 11; ++name) EXPECT_EQ(names.used(name), used[name]) << name;
    names.release(1, 9);
    EXPECT_TRUE(names.empty());
}

}  // namespace
