#pragma once
// The fixture of the sessions on the content the build made: the real binary, headless, with
// a seed and a data folder of the test's own, emptied before and after.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scratch_folder.h"

namespace bw::testing {

class ShippedContent : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = scratch_folder(
        "shipped_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(data_);
  }
  void TearDown() override { std::filesystem::remove_all(data_); }
  std::vector<std::string> headless() const {
    return {"--headless", "--seed",      "5", "--content", BODYWORDS_BUILT_CONTENT,
            "--data-dir", data_.string()};
  }
  std::filesystem::path data_;
};

}  // namespace bw::testing
