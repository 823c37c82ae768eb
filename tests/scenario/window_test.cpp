// Without a screen the windowed game says so in one line and points to the headless mode.
#include <gtest/gtest.h>

#include <string>

#include "scenario/RunBinary.h"

TEST(WindowWithoutDisplay, SaysSoInOneLineAndPointsToHeadless) {
    // Through the shell: SDL's "dummy" driver has no OpenGL, as a machine without a screen.
    std::string cmd = "SDL_VIDEODRIVER=dummy " + std::string(SH_BIN_DIR) + "/snakehide --data-dir /tmp/sh-nodisplay-" +
                      std::to_string(::getpid()) + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int status = ::pclose(p);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 5);
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
    int lines = 0;
    for (char c : out) lines += c == '\n';
    EXPECT_EQ(lines, 1) << out;
}
