/*
 * Gets a scene ready for use, either from its JSON text or from a cached compiled form. Both
 * routes end in sceneOf, which names the compiled data and hands it to the ParsedScene that owns
 * it. A load given a cache path tries that file first and otherwise parses and compiles the text.
 * Fresh cache bytes are only returned in the result; writing them to disk takes a separate call to
 * saveSceneCache.
 */
#include "engine/scene/SceneFile.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/TextFile.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/SceneCache.h"
#include "engine/scene/SceneCompiler.h"

namespace rl {

ParsedScene::ParsedScene(std::string name, std::unique_ptr<scene::CompiledScene> compiled)
    : name_(std::move(name)), compiled_(std::move(compiled)) {}

// Defined where CompiledScene is a complete type, which unique_ptr needs to delete it.
ParsedScene::~ParsedScene() = default;

std::string ParsedScene::name() const {
    return name_;
}

void ParsedScene::instantiate(Engine& engine) const {
    compiled_->objects.build(engine, nullptr);
}

// The pointer belongs to the compiled scene, so it must not outlive this ParsedScene; an unknown
// name gives nullptr.
const Asset* ParsedScene::findAsset(std::string_view name) const {
    auto it = compiled_->assets.find(std::string(name));
    return it == compiled_->assets.end() ? nullptr : it->second;
}

const Template* ParsedScene::findTemplate(std::string_view name) const {
    auto it = compiled_->templates.find(std::string(name));
    return it == compiled_->templates.end() ? nullptr : it->second;
}

namespace {

// The scene of a compiled file: its name is the file's without folder and extensions.
std::shared_ptr<const ParsedScene> sceneOf(std::unique_ptr<scene::CompiledScene> compiled,
                                           const std::string& fileName) {
    std::string name = std::filesystem::path(fileName).filename().string();
    // Cuts at the first dot, so "content/game.scene.json" gives "game"; without a dot the whole
    // name stays.
    name = name.substr(0, name.find('.'));
    compiled->objects.label = "scene '" + name + "'";
    return std::make_shared<ParsedScene>(std::move(name), std::move(compiled));
}

// Parses and compiles `text`; with `cache`, also its compiled form for a cache file.
SceneParseResult compile(std::string_view text, const std::string& fileName, bool cache) {
    SceneParseResult result;
    scene::JsonDocument doc;
    if (!scene::parseJson(text, fileName, doc, result.error)) return result;
    auto compiled = std::make_unique<scene::CompiledScene>();
    if (!scene::compileScene(doc, *compiled, result.error)) return result;
    // Must come before sceneOf, which takes `compiled` away.
    if (cache) result.cache = scene::encodeScene(doc, *compiled, text);
    result.scene = sceneOf(std::move(compiled), fileName);
    return result;
}

}  // namespace

SceneParseResult parseScene(std::string_view text, const std::string& fileName) {
    return compile(text, fileName, false);
}

SceneParseResult loadSceneFile(const std::string& path, const std::string& cacheFile) {
    std::string text, problem;
    if (!readInputFile(path, text, problem)) {
        SceneParseResult result;
        result.error = {path, 0, "", "cannot read the file: " + problem};
        return result;
    }
    if (!cacheFile.empty()) {
        std::string bytes;
        // An unreadable cache, or one decodeScene gives nothing for, is no error: control falls
        // through to compiling the text.
        if (readInputFile(cacheFile, bytes, problem))
            if (auto compiled = scene::decodeScene(bytes, text)) {
                SceneParseResult result;
                result.scene = sceneOf(std::move(compiled), path);
                return result;
            }
    }
    return compile(text, path, !cacheFile.empty());
}

bool saveSceneCache(const std::string& file, const std::string& bytes) {
    // Written beside it under a name of this process's own, then renamed over it.
    const std::string part = file + ".part" + std::to_string(::getpid());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing pushes out buffered bytes, so a failed open, write or flush shows here, before
        // the old cache is replaced.
        if (!out.flush()) {
            out.close();
            std::remove(part.c_str());
            return false;
        }
    }
    // The stream's scope has ended, so the part file is closed before it takes the final name.
    if (std::rename(part.c_str(), file.c_str()) == 0) return true;
    std::remove(part.c_str());
    return false;
}

}  // namespace rl
