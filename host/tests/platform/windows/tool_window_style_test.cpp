/*
 * Checks that tool_window_style clears bit 0x00040000, sets bit 0x80 and keeps every other bit, so
 * 0x00050100 becomes 0x00010180.
 */
#include "platform/windows/tool_window_style.hpp"

#include <gtest/gtest.h>

using namespace plumwick;

TEST(TaskbarHiding, WindowsToolWindowStyle) {
    EXPECT_EQ(tool_window_style(0x00040000), 0x00000080u);
    EXPECT_EQ(tool_window_style(0x00000080), 0x00000080u);
    EXPECT_EQ(tool_window_style(0x00050100), 0x00010180u);
}
