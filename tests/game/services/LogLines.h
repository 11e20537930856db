#pragma once
// Records the log in order: every line of the log and the error log ("ERROR: " in front)
// goes to a file of its own for the test, read back as lines.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace game::test {

class LogLines {
  public:
    LogLines()
        : path_(std::filesystem::temp_directory_path() /
                ("rl-services-log-" + std::to_string(::getpid()) + ".txt")) {
        std::filesystem::remove(path_);
        rl::log::setFile(path_.string());
    }
    ~LogLines() {
        rl::log::setFile("");
        std::filesystem::remove(path_);
    }
    // The lines so far. A line written with line breaks in it reads as several.
    std::vector<std::string> lines() const {
        std::ifstream in(path_);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // Only the lines of the remote switches and the ad manager, in order.
    std::vector<std::string> serviceLines() const {
        static const char* const kStarts[] = {"---",
                                              "F. dependency",
                                              "Please restart",
                                              "Document does not exist.",
                                              "ERROR: Failed to get document",
                                              "ERROR: Firebase initialization failed!",
                                              "Ads Initialised",
                                              "Loading the rewarded ad.",
                                              "Rewarded ad",
                                              "ERROR: Rewarded ad",
                                              "Interstitial ad",
                                              "Intersititial ad",
                                              "Received"};
        std::vector<std::string> out;
        for (const std::string& line : lines())
            for (const char* start : kStarts)
                if (line.rfind(start, 0) == 0) {
                    out.push_back(line);
                    break;
                }
        return out;
    }
    std::string text() const {
        std::string all;
        for (const std::string& line : lines()) all += line + "\n";
        return all;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace game::test
