#pragma once
// Test support: a driver script played headless on the game scene, with saved data in
// memory, as the program's own headless run plays it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/HeadlessApp.h"
#include "engine/core/Settings.h"
#include "engine/driver/Script.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneFile.h"

namespace rl::app {

// Plays `text` at `fps` frames a second; returns the run's exit status, or -1 (with the
// test failed) when the script or the scene cannot be read.
inline int playGameScene(const std::string& text, const std::string& name, int fps = 60) {
    driver::Script script;
    driver::ScriptError parseError;
    if (!driver::parseScript(text, script, parseError)) {
        ADD_FAILURE() << name << ":" << parseError.line << ": " << parseError.message << "\n"
                      << text;
        return -1;
    }
    SceneParseResult scene = loadSceneFile(std::string(RL_CONTENT_DIR) + "/game/game.scene.json");
    if (!scene) {
        ADD_FAILURE() << scene.error.what();
        return -1;
    }
    std::unique_ptr<PrefStore> prefs = PrefStore::inMemory();
    Settings settings;
    HeadlessRun run;
    run.scriptName = name;
    run.script = std::move(script);
    run.scene = scene.scene;
    run.prefs = prefs.get();
    run.settings = &settings;
    run.fps = fps;
    return runHeadless(run);
}

}  // namespace rl::app
