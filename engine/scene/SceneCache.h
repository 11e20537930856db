#pragma once
// The compiled form of a scene file, kept between starts beside the saved data, so that a
// start whose files have not changed skips the JSON parse and the compile.
//
// The cached form is a copy of what the compiler made, never a source of its own: it
// names the build that wrote it and the hash of every file it was compiled from (the scene
// file and each template file it reads), and carries a checksum of its contents. A cache
// that another build wrote, whose files have changed since, or that is damaged in any way
// is ignored, and the scene is compiled from its files again.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/JsonDocument.h"
#include "engine/scene/SceneCompiler.h"

namespace rl::scene {

// The 64-bit hash of a file's text (or of the cache's contents) that a cache is checked
// against; not for anything that must withstand someone choosing the text.
std::uint64_t textHash(std::string_view text);

// The cached form of `compiled`, which the compiler made from `doc` (the scene file, whose
// text is `sceneText`); "" when the scene holds a value the cache cannot keep.
std::string encodeScene(const JsonDocument& doc, const CompiledScene& compiled,
                        std::string_view sceneText);

// The compiled scene that `bytes` hold, when this build wrote them from the scene text
// `sceneText` and from template files that still hash as they did; nullptr otherwise.
std::unique_ptr<CompiledScene> decodeScene(std::string_view bytes, std::string_view sceneText);

}  // namespace rl::scene
