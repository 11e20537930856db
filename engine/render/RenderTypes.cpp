#include "engine/render/RenderTypes.h"

#include "engine/core/AssetKinds.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteShape.h"
#include "engine/render/TextMesh.h"

namespace rl {

namespace {

void registerDrawables(TypeRegistry& r) {
    r.add<Drawable, Component>("Drawable")
        .property<int>(
            "sortingLayer", [](Drawable& d) { return d.sortingLayer(); },
            [](Drawable& d, const int& v) { d.setSortingLayer(v); })
        .property<std::string>(
            "sortingLayerName", [](Drawable& d) { return sortingLayerName(d.sortingLayer()); },
            [](Drawable& d, const std::string& name) {
                int layer = 0;
                if (findSortingLayer(name, layer))
                    d.setSortingLayer(layer);
                else
                    log::error("sortingLayerName: no sorting layer named " + name);
            })
        .property<int>(
            "sortingOrder", [](Drawable& d) { return d.sortingOrder(); },
            [](Drawable& d, const int& v) { d.setSortingOrder(v); });

    r.add<SpriteRenderer, Drawable>("SpriteRenderer")
        .property<const Sprite*>(
            "sprite", [](SpriteRenderer& s) { return s.sprite(); },
            [](SpriteRenderer& s, const Sprite* const& v) { s.setSprite(v); })
        .property<Color>(
            "color", [](SpriteRenderer& s) { return s.color(); },
            [](SpriteRenderer& s, const Color& v) { s.setColor(v); })
        .property<bool>(
            "flipX", [](SpriteRenderer& s) { return s.flipX(); },
            [](SpriteRenderer& s, const bool& v) { s.setFlipX(v); })
        .property<bool>(
            "flipY", [](SpriteRenderer& s) { return s.flipY(); },
            [](SpriteRenderer& s, const bool& v) { s.setFlipY(v); })
        .property<Vec2>("size", [](SpriteRenderer& s) { return s.size(); })
        .property<std::vector<Vec2>>("bounds", [](SpriteRenderer& s) {
            Bounds b = s.bounds();
            return std::vector<Vec2>{b.min(), b.max()};
        });

    r.add<SpriteShape, Drawable>("SpriteShape")
        .property<std::vector<Vec2>>(
            "points", [](SpriteShape& s) { return s.points(); },
            [](SpriteShape& s, const std::vector<Vec2>& v) { s.setPoints(v); })
        .property<bool>(
            "closed", [](SpriteShape& s) { return s.closed(); },
            [](SpriteShape& s, const bool& v) { s.setClosed(v); })
        .property<bool>(
            "smooth", [](SpriteShape& s) { return s.smooth(); },
            [](SpriteShape& s, const bool& v) { s.setSmooth(v); })
        .property<int>(
            "detail", [](SpriteShape& s) { return s.detail(); },
            [](SpriteShape& s, const int& v) { s.setDetail(v); })
        .property<const Sprite*>(
            "fill", [](SpriteShape& s) { return s.fill(); },
            [](SpriteShape& s, const Sprite* const& v) { s.setFill(v); })
        .property<const Sprite*>(
            "edge", [](SpriteShape& s) { return s.edge(); },
            [](SpriteShape& s, const Sprite* const& v) { s.setEdge(v); })
        .property<float>(
            "edgeHeight", [](SpriteShape& s) { return s.edgeHeight(); },
            [](SpriteShape& s, const float& v) { s.setEdgeHeight(v); })
        .property<Color>(
            "color", [](SpriteShape& s) { return s.color(); },
            [](SpriteShape& s, const Color& v) { s.setColor(v); });

    r.add<TextMesh, Drawable>("TextMesh")
        .property<std::string>(
            "text", [](TextMesh& t) { return t.text(); },
            [](TextMesh& t, const std::string& v) { t.setText(v); })
        .property<Color>(
            "color", [](TextMesh& t) { return t.color(); },
            [](TextMesh& t, const Color& v) { t.setColor(v); })
        .property<float>(
            "fontSize", [](TextMesh& t) { return t.fontSize(); },
            [](TextMesh& t, const float& v) { t.setFontSize(v); })
        .property<std::string>(
            "alignment",
            [](TextMesh& t) -> std::string {
                switch (t.alignment()) {
                    case TextAlignment::Left:
                        return "left";
                    case TextAlignment::Right:
                        return "right";
                    case TextAlignment::Center:
                        break;
                }
                return "center";
            },
            [](TextMesh& t, const std::string& v) {
                if (v == "left")
                    t.setAlignment(TextAlignment::Left);
                else if (v == "center")
                    t.setAlignment(TextAlignment::Center);
                else if (v == "right")
                    t.setAlignment(TextAlignment::Right);
                else
                    log::error("TextMesh alignment: wanted left, center or right, got " + v);
            });
}

void registerParticles(TypeRegistry& r) {
    r.add<ParticleSystem, Drawable>("ParticleSystem")
        .property<bool>(
            "emitting", [](ParticleSystem& p) { return p.emitting(); },
            [](ParticleSystem& p, const bool& v) { p.setEmitting(v); })
        .property<float>(
            "rate", [](ParticleSystem& p) { return p.rateOverTime(); },
            [](ParticleSystem& p, const float& v) { p.setRateOverTime(v); })
        .property<Vec2>(
            "lifetime", [](ParticleSystem& p) { return p.startLifetime(); },
            [](ParticleSystem& p, const Vec2& v) { p.setStartLifetime(v.x, v.y); })
        .property<std::vector<Vec2>>(
            "bursts", [](ParticleSystem& p) { return p.bursts(); },
            [](ParticleSystem& p, const std::vector<Vec2>& v) { p.setBursts(v); })
        .property<float>(
            "speed", [](ParticleSystem& p) { return p.simulationSpeed(); },
            [](ParticleSystem& p, const float& v) { p.setSimulationSpeed(v); })
        .property<bool>(
            "looping", [](ParticleSystem& p) { return p.looping(); },
            [](ParticleSystem& p, const bool& v) { p.setLooping(v); })
        .property<float>(
            "duration", [](ParticleSystem& p) { return p.duration(); },
            [](ParticleSystem& p, const float& v) { p.setDuration(v); })
        .property<bool>(
            "playOnAwake", [](ParticleSystem& p) { return p.playOnAwake(); },
            [](ParticleSystem& p, const bool& v) { p.setPlayOnAwake(v); })
        .property<float>(
            "startSpeed", [](ParticleSystem& p) { return p.startSpeed(); },
            [](ParticleSystem& p, const float& v) { p.setStartSpeed(v); })
        .property<float>(
            "angle", [](ParticleSystem& p) { return p.angle(); },
            [](ParticleSystem& p, const float& v) { p.setAngle(v); })
        .property<float>(
            "spread", [](ParticleSystem& p) { return p.spread(); },
            [](ParticleSystem& p, const float& v) { p.setSpread(v); })
        .property<float>(
            "startSize", [](ParticleSystem& p) { return p.startSize(); },
            [](ParticleSystem& p, const float& v) { p.setStartSize(v); })
        .property<Color>(
            "startColor", [](ParticleSystem& p) { return p.startColor(); },
            [](ParticleSystem& p, const Color& v) { p.setStartColor(v); })
        .property<float>(
            "gravity", [](ParticleSystem& p) { return p.gravity(); },
            [](ParticleSystem& p, const float& v) { p.setGravity(v); })
        .property<int>(
            "maxParticles", [](ParticleSystem& p) { return p.maxParticles(); },
            [](ParticleSystem& p, const int& v) { p.setMaxParticles(v); })
        .property<bool>(
            "playing", [](ParticleSystem& p) { return p.isPlaying(); },
            [](ParticleSystem& p, const bool& v) { v ? p.play() : p.stop(); })
        .property<int>("count", [](ParticleSystem& p) { return p.particleCount(); })
        .operation("play", &ParticleSystem::play)
        .operation("stop", &ParticleSystem::stop)
        .operation("clear", &ParticleSystem::clear);
}

void registerCameras(TypeRegistry& r) {
    r.add<Camera, Component>("Camera")
        .property<float>(
            "size", [](Camera& c) { return c.orthographicSize(); },
            [](Camera& c, const float& v) { c.setOrthographicSize(v); })
        .property<Color>(
            "background", [](Camera& c) { return c.backgroundColor(); },
            [](Camera& c, const Color& v) { c.setBackgroundColor(v); })
        .property<int>(
            "depth", [](Camera& c) { return c.depth(); },
            [](Camera& c, const int& v) { c.setDepth(v); })
        .property<bool>(
            "main", [](Camera& c) { return c.mainFlag(); },
            [](Camera& c, const bool& v) { c.setMainFlag(v); })
        .property<float>("aspect", [](Camera& c) { return c.aspect(); })
        .property<int>("pixelWidth", [](Camera& c) { return c.pixelWidth(); })
        .property<int>("pixelHeight", [](Camera& c) { return c.pixelHeight(); });

    r.add<CameraRig, Behaviour>("CameraRig")
        .field("follow", &CameraRig::follow)
        .field("lookAt", &CameraRig::lookAt)
        .field("offset", &CameraRig::offset)
        .field("priority", &CameraRig::priority)
        .field("leadMotion", &CameraRig::leadMotion)
        .field("camera", &CameraRig::camera)
        .property<Vec2>(
            "damping", [](CameraRig& c) { return c.damping(); },
            [](CameraRig& c, const Vec2& v) { c.setDamping(v); });
}

void registerAnimation(TypeRegistry& r) {
    r.add<AnimationController>("AnimationController");
    r.add<Animator, Component>("Animator")
        .property<const AnimationController*>(
            "controller", [](Animator& a) { return a.controller(); },
            [](Animator& a, const AnimationController* const& v) { a.setController(v); })
        .property<float>(
            "speed", [](Animator& a) { return a.speed(); },
            [](Animator& a, const float& v) { a.setSpeed(v); })
        .property<std::string>("state", [](Animator& a) { return a.state(); })
        .property<std::string>("trigger", [](Animator& a) { return a.lastTrigger(); });
}

}  // namespace

void registerRenderTypes(TypeRegistry& r) {
    if (r.has(typeid(SpriteRenderer))) return;
    r.add<Sprite>("Sprite");
    registerDrawables(r);
    registerParticles(r);
    registerCameras(r);
    registerAnimation(r);

    registerAssetKind(
        "sprite",
        [](const std::string& name, const nlohmann::json& d,
           std::string& error) -> std::unique_ptr<Asset> { return makeSprite(name, d, error); },
        {.write =
             [](const Asset& asset, ByteWriter& out) {
                 const auto* sprite = dynamic_cast<const Sprite*>(&asset);
                 if (sprite) writeSprite(*sprite, out);
                 return sprite != nullptr;
             },
         .read = [](const std::string& name, ByteReader& in) -> std::unique_ptr<Asset> {
             return readSprite(name, in);
         }});
    registerAssetKind("animation",
                      [](const std::string& name, const nlohmann::json& d,
                         std::string& error) -> std::unique_ptr<Asset> {
                          return makeAnimationController(name, d, error);
                      });
}

}  // namespace rl
