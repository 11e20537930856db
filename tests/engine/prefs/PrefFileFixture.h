#pragma once
// A fixture for the tests of the store's file: a fresh data directory, the store opened in
// it, and what lies in it afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace rl::test {

namespace fs = std::filesystem;

class PrefFile : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setEcho(false);
        log::reset();
    }

    std::unique_ptr<PrefStore> open() {
        PrefStore::OpenResult opened = PrefStore::open(dir_.path());
        EXPECT_TRUE(opened.ok()) << opened.message;
        return std::move(opened.store);
    }

    fs::path file() const { return dir_.path() / PrefStore::kFileName; }

    // Names in the directory that start with `prefix`.
    std::vector<fs::path> filesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        }
        return found;
    }

    TempDir dir_;
};

}  // namespace rl::test
