/*
 * Turns the text of a settings file into entries of a Settings store, and refuses the file at the
 * first bad entry. loadSettings reads the file and hands its text to parseSettings, which checks
 * the JSON shape, then takes the entries one by one: a text value, an accepted value for its key,
 * then a look in the key table. The table only decides whether a key is reported as unknown.
 * Values with a fixed choice or a range are tested in inRange, so a new key of that sort needs an
 * entry in both places.
 */
#include "app/AppSettings.h"

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/platform/ConsentService.h"
#include "engine/platform/desktop/WebRequest.h"
#include "engine/scene/JsonDocument.h"
#include "game/shop/ShopScreenSetting.h"

namespace rl::app {

// A key left out of this table still loads, but parseSettings logs it as unknown. The meanings are
// for people to read; the limits they mention take effect here only where inRange tests them.
const SettingKey kSettingKeys[] = {
    {"platform", "the platform the game believes it runs on: \"android\" or \"desktop\""},
    {"privacy_url", "the privacy-policy page opened from the home screen"},
    {"probe_url", "the public web page the connectivity probe fetches"},
    {"documents_url", "the cloud document store the remote switches are read from"},
    {"ad_app_id", "the ad network's application id"},
    {"ad_banner_id", "the ad unit of the top banner"},
    {"ad_interstitial_id", "the ad unit of the interstitial"},
    {"ad_rewarded_id", "the ad unit of the rewarded ad"},
    {"ad_interstitial_keyword", "the targeting keyword of interstitial requests"},
    {"consent_status",
     "what the consent service reports at start: unknown, notrequired, "
     "required or obtained"},
    {"shop_screen",
     "which shops the home screen's CARS and THEMES buttons open: list, carousel or store"},
    {"consent_fail", "windowed: the error the consent info update answers with (none when empty)"},
    {"ad_latency_ms", "windowed: milliseconds the test ad network takes to answer a load"},
    {"ad_fill", "windowed: whether the test ad network fills loads: \"on\" or \"off\""},
    {"ad_failure_rate", "windowed: the chance (0..1) that a test ad load fails anyway"},
    {"web_connect_timeout", "windowed: seconds a web request may take to connect"},
    {"web_total_timeout", "windowed: seconds a web request may take in all"},
    {"ghost", "whether the best run's ghost car drives along: \"true\" or \"false\""},
};
// Counted here because the header declares the array without a length, so other files cannot apply
// std::size to it.
const std::size_t kSettingKeyCount = std::size(kSettingKeys);

namespace {

// Compares whole names, case included: "Ghost" is not "ghost".
bool known(std::string_view key) {
    for (const SettingKey& k : kSettingKeys)
        if (key == k.name) return true;
    return false;
}

// The values a key may take, when it is not free text.
bool inRange(std::string_view key, const std::string& value, std::string& wanted) {
    // Each test pairs a key with its refusal, so a key with no test passes with any text, and so
    // does an unknown one. `wanted` is written only when the answer is false.
    if (key == "platform" && value != "android" && value != "desktop") {
        wanted = "wants \"android\" or \"desktop\", got \"" + value + "\"";
        return false;
    }
    // The check and the wording of the range both come from the web request code, so the message
    // follows the limits applied there.
    if ((key == "web_connect_timeout" || key == "web_total_timeout") && !webTimeoutSeconds(value)) {
        wanted = std::string("wants ") + webTimeoutRangeText() + ", got \"" + value + "\"";
        return false;
    }
    if (key == game::shop::kShopScreenSetting && !game::shop::shopScreenFromName(value)) {
        wanted = "wants \"list\", \"carousel\" or \"store\", got \"" + value + "\"";
        return false;
    }
    if (key == "ghost" && value != "true" && value != "false") {
        wanted = "wants \"true\" or \"false\", got \"" + value + "\"";
        return false;
    }
    if (key == "consent_status" && !consentStatusFromName(value)) {
        wanted = "wants unknown, notrequired, required or obtained, got \"" + value + "\"";
        return false;
    }
    return true;
}

}  // namespace

// A file that cannot be read leaves `out` untouched.
bool loadSettings(const std::string& path, Settings& out, std::string& error) {
    std::string text, problem;
    if (!readInputFile(path, text, problem)) {
        error = path + ": cannot read the settings file: " + problem;
        return false;
    }
    return parseSettings(text, path, out, error);
}

// Entries go into `out` as they pass, so when a later one fails, those before it stay set. An
// empty object is accepted and changes nothing.
bool parseSettings(std::string_view text, const std::string& path, Settings& out,
                   std::string& error) {
    scene::JsonDocument doc;
    SceneError parseError;
    if (!scene::parseJson(text, path, doc, parseError)) {
        error = parseError.what();
        return false;
    }
    // Finds the key's line through its JSON pointer, so the message leads to the entry itself; the
    // false it returns lets a caller write `return fail(...)`.
    auto fail = [&](const std::string& key, const std::string& message) {
        SceneError e{path, doc.lineOf(scene::childPointer("", key)), key, message};
        error = e.what();
        return false;
    };
    if (!doc.root.is_object()) {
        error = SceneError{path, 1, "", "the settings file wants one JSON object"}.what();
        return false;
    }
    for (const auto& [key, value] : doc.root.items()) {
        // Numbers and booleans are refused too: "ghost": true fails, "ghost": "true" passes. This
        // must come before the get<std::string>() below, which throws on another type.
        if (!value.is_string()) return fail(key, "wants a text");
        std::string wanted;
        if (!inRange(key, value.get<std::string>(), wanted)) return fail(key, wanted);
        if (!known(key))
            log::info("settings " + path + ":" +
                      std::to_string(doc.lineOf(scene::childPointer("", key))) + ": unknown key '" +
                      key + "' (kept, but nothing reads it)");
        out.set(key, value.get<std::string>());
    }
    return true;
}

}  // namespace rl::app
