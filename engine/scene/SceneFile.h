#pragma once
// Scene files: JSON (comments allowed) listing assets, templates and the object tree.
// A file is parsed once into a ParsedScene; the engine builds it anew on every load:
//
//     auto parsed = rl::loadSceneFile("content/game.scene.json");
//     if (!parsed) { print(parsed.error.what()); exit(2); }
//     engine.addScene(0, parsed.scene);
//
// Register every class, field and asset kind before parsing: a parsed scene keeps
// pointers to the registry's entries.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/scene/SceneError.h"

namespace rl {

namespace scene {
struct CompiledScene;
}

class ParsedScene final : public SceneBlueprint {
  public:
    ParsedScene(std::string name, std::unique_ptr<scene::CompiledScene> compiled);
    ~ParsedScene() override;

    // The file's name without folder and extensions ("game" for "content/game.scene.json").
    std::string name() const override;
    // Creates the scene's objects; they wake when the engine's BuildScope closes.
    void instantiate(Engine& engine) const override;

    // The scene's assets and templates by name; nullptr when there is none of that name.
    const Asset* findAsset(std::string_view name) const;
    const Template* findTemplate(std::string_view name) const;

  private:
    std::string name_;
    std::unique_ptr<scene::CompiledScene> compiled_;
};

// A parsed scene, or the error that stopped parsing.
struct SceneParseResult {
    std::shared_ptr<const ParsedScene> scene;  // null when parsing failed
    SceneError error;                          // set when `scene` is null
    // With a cache file asked for that could not be used: the compiled form to keep there
    // for the next start (saveSceneCache); "" otherwise.
    std::string cache;
    explicit operator bool() const { return scene != nullptr; }
};

// Reads and parses a scene file; template files ("@cars/car0.json") are found relative
// to it. With `cacheFile`, the compiled form kept there is used instead when this build
// made it from the files as they are now; a stale or damaged one is passed over.
SceneParseResult loadSceneFile(const std::string& path, const std::string& cacheFile = "");
// Keeps a compiled form (SceneParseResult::cache) in `file`, replacing it whole, so that a
// start reading it meanwhile sees the old one or the new one. False when it cannot be
// written; the next start then compiles the scene again.
bool saveSceneCache(const std::string& file, const std::string& bytes);
// Parses scene text; `fileName` names it in errors and anchors relative template files.
SceneParseResult parseScene(std::string_view text, const std::string& fileName);

}  // namespace rl
