#pragma once
// Folders for tests that touch the file system.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace bw::testing {

// A folder of its own for a test, apart from other test processes running at the same time.
inline std::filesystem::path scratch_folder(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("bw_" + name + "_" + std::to_string(::getpid()));
}

// The same, named after the running test as well, for a fixture used by many tests.
inline std::filesystem::path scratch_folder_of_test(const std::string& name) {
  return scratch_folder(name + "_" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

}  // namespace bw::testing
