#include "engine/scene/SceneFile.h"

#include <filesystem>

#include "engine/core/TextFile.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/SceneCompiler.h"

namespace rl {

ParsedScene::ParsedScene(std::string name, std::unique_ptr<scene::CompiledScene> compiled)
    : name_(std::move(name)), compiled_(std::move(compiled)) {}

ParsedScene::~ParsedScene() = default;

std::string ParsedScene::name() const {
    return name_;
}

void ParsedScene::instantiate(Engine& engine) const {
    compiled_->objects.build(engine, nullptr);
}

const Asset* ParsedScene::findAsset(std::string_view name) const {
    auto it = compiled_->assets.find(std::string(name));
    return it == compiled_->assets.end() ? nullptr : it->second;
}

const Template* ParsedScene::findTemplate(std::string_view name) const {
    auto it = compiled_->templates.find(std::string(name));
    return it == compiled_->templates.end() ? nullptr : it->second;
}

SceneParseResult parseScene(std::string_view text, const std::string& fileName) {
    SceneParseResult result;
    scene::JsonDocument doc;
    if (!scene::parseJson(text, fileName, doc, result.error)) return result;
    auto compiled = std::make_unique<scene::CompiledScene>();
    if (!scene::compileScene(doc, *compiled, result.error)) return result;
    std::string name = std::filesystem::path(fileName).filename().string();
    name = name.substr(0, name.find('.'));
    compiled->objects.label = "scene '" + name + "'";
    result.scene = std::make_shared<ParsedScene>(std::move(name), std::move(compiled));
    return result;
}

SceneParseResult loadSceneFile(const std::string& path) {
    std::string text, problem;
    if (!readInputFile(path, text, problem)) {
        SceneParseResult result;
        result.error = {path, 0, "", "cannot read the file: " + problem};
        return result;
    }
    return parseScene(text, path);
}

}  // namespace rl
