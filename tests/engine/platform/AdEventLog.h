#pragma once
// Full-screen ad handlers that write what happened into a list of lines: "opened",
// "impression", "clicked", "closed", and `failedPrefix` followed by the error.
#include <string>
#include <vector>

#include "engine/platform/AdNetwork.h"

namespace rl::test {

inline FullScreenAdEvents logAdEvents(std::vector<std::string>& lines, std::string failedPrefix) {
    FullScreenAdEvents e;
    e.onOpened = [&lines] { lines.push_back("opened"); };
    e.onImpression = [&lines] { lines.push_back("impression"); };
    e.onClicked = [&lines] { lines.push_back("clicked"); };
    e.onClosed = [&lines] { lines.push_back("closed"); };
    e.onFailedToOpen = [&lines, failedPrefix](const std::string& error) {
        lines.push_back(failedPrefix + error);
    };
    return e;
}

}  // namespace rl::test
