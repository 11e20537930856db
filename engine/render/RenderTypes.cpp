/*
 * Binds the render classes to the type registry and registers how sprites and animation
 * controllers are made from JSON. Sprites also get a binary write and read pair.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/AssetKinds.h"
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

void registerRenderTypes(TypeRegistry& r) {
    // SpriteRenderer stands for the whole batch, as the classes are bound together. The check is
    // per registry, whereas registerAssetKind() takes none, so a second registry runs those calls
    // again.
    if (r.has(typeid(SpriteRenderer))) return;
    bindClasses<Sprite, Drawable, SpriteRenderer, SpriteShape, TextMesh, ParticleSystem, Camera,
                CameraRig, AnimationController, Animator>(r);

    registerAssetKind(
        "sprite",
        [](const std::string& name, const nlohmann::json& d, const AssetLookup& others,
           std::string& error) -> std::unique_ptr<Asset> {
            return makeSprite(name, d, error, others);
        },
        {.write =
             [](const Asset& asset, ByteWriter& out) {
                 const auto* sprite = dynamic_cast<const Sprite*>(&asset);
                 // False for an asset that is not a sprite; the null test comes first so that
                 // writeSprite() never gets a null reference.
                 return sprite && writeSprite(*sprite, out);
             },
         .read = [](const std::string& name, ByteReader& in) -> std::unique_ptr<Asset> {
             return readSprite(name, in);
         }});
    // The asset lookup is ignored here, unlike for sprites, which pass it on to makeSprite().
    registerAssetKind("animation",
                      [](const std::string& name, const nlohmann::json& d, const AssetLookup&,
                         std::string& error) -> std::unique_ptr<Asset> {
                          return makeAnimationController(name, d, error);
                      });
}

}  // namespace rl
