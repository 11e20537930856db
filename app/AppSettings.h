#pragma once
// The settings file: the id and address settings of the app as one JSON object of texts
// (comments allowed). The defaults are content/settings.json; --settings names another.
#include <string>
#include <string_view>

#include "engine/core/Settings.h"

namespace rl::app {

// Every key the app knows, with what it holds.
struct SettingKey {
    const char* name;
    const char* meaning;
};
extern const SettingKey kSettingKeys[];
extern const std::size_t kSettingKeyCount;

// Reads `path` into `out`. Unknown keys are kept and reported on the log; a file that is
// not a JSON object of texts, or a value out of its range, is an error: false with
// "file:line: key 'k': what was wanted" in `error`.
bool loadSettings(const std::string& path, Settings& out, std::string& error);
// The same for the text of a settings file; `path` names it in errors.
bool parseSettings(std::string_view text, const std::string& path, Settings& out,
                   std::string& error);

}  // namespace rl::app
