#pragma once
// An engine with a render system and the core and render types registered; raster requests.
#include <gtest/gtest.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRaster.h"

namespace rl::test {

// A raster request for `ppu` pixels a unit, outlines and corners at that scale too.
inline RasterRequest requestAt(float ppu, int padding) {
    RasterRequest request;
    request.pixelsPerUnit = {ppu, ppu};
    request.strokeScale = ppu;
    request.padding = padding;
    return request;
}

class RenderFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!registry().has(typeid(Transform))) registerCoreTypes(registry());
        registerRenderTypes(registry());
    }
    void SetUp() override {
        log::setEcho(false);
        log::reset();
    }

    GameObject* object(const std::string& name, Vec3 position = {}, Transform* parent = nullptr) {
        GameObject* o = engine.createObject(name, parent);
        o->transform().setLocalPosition(position);
        return o;
    }
    // Runs frames of 1/60 s for `seconds` of unscaled time.
    void run(float seconds) {
        int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) engine.frame(1.0f / 60);
    }
    static Sprite box(Vec2 size, Color fill = {}, Vec2 pivot = {0.5f, 0.5f}) {
        SpriteDef def;
        def.size = size;
        def.fill = fill;
        def.pivot = pivot;
        return Sprite("Box", def);
    }

    Engine engine;
    RenderSystem render{engine};
};

}  // namespace rl::test
