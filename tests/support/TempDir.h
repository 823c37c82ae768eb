#pragma once
// A temporary folder named after the running test. Parameterised tests are named "Case/3": the
// slash would make a folder inside a folder, and removing the inner one would leave the outer
// behind in the temporary folder after every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

inline std::filesystem::path TestTempDir(std::string_view prefix) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return std::filesystem::temp_directory_path() /
           (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + name);
}

}  // namespace testsupport
