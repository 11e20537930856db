// The settings file: values out of their range stop the start with file, line and key.
#include <gtest/gtest.h>

#include "app/AppSettings.h"

namespace rl::app {
namespace {

TEST(Settings, WebTimeoutsOutOfRangeAreRefused) {
    // Below a millisecond the transfer read the timeout as none at all; 1e30 overflowed.
    for (const char* key : {"web_connect_timeout", "web_total_timeout"}) {
        for (const char* value : {"0.00001", "1e30", "0", "-1", "nan", "inf", "3601", "10 s"}) {
            SCOPED_TRACE(std::string(key) + " = " + value);
            Settings settings;
            std::string error;
            std::string text = std::string("{\n\"") + key + "\": \"" + value + "\"}";
            EXPECT_FALSE(parseSettings(text, "my.settings.json", settings, error));
            EXPECT_EQ(error, std::string("my.settings.json:2: key '") + key +
                                 "': wants seconds from 0.001 to 3600, got \"" + value + "\"");
        }
        for (const char* value : {"0.001", "0.5", "10", "3600"}) {
            Settings settings;
            std::string error;
            EXPECT_TRUE(parseSettings(std::string("{\"") + key + "\": \"" + value + "\"}",
                                      "my.settings.json", settings, error))
                << error;
            EXPECT_EQ(settings.get(key), value);
        }
    }
}

TEST(Settings, NestingPastTheLimitIsAnError) {
    Settings settings;
    std::string error;
    std::string text = "{\"platform\": " + std::string(100000, '[') + "}";
    EXPECT_FALSE(parseSettings(text, "deep.json", settings, error));
    EXPECT_NE(error.find("nested deeper than 100 levels"), std::string::npos) << error;
}

}  // namespace
}  // namespace rl::app
