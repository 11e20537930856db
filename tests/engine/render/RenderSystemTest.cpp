/*
 * Checks which renderers reach the draw list and in what order, what view the main camera gives,
 * and how sorting layers are looked up by name. The tests place sprite renderers in the fixture's
 * engine and either ask the render system directly or run frames with a headless renderer that
 * counts what it is handed.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace rl::test {
namespace {

class RenderSystemTest : public RenderFixture {
  protected:
    // z counts as depth: a larger one lies further from the viewer.
    SpriteRenderer* sprite(const char* name, int layer, int order, float z = 0) {
        auto* r = object(name, {0, 0, z})->addComponent<SpriteRenderer>();
        r->setSprite(&look);
        r->setSortingLayer(layer);
        r->setSortingOrder(order);
        return r;
    }
    Sprite look = box({1, 1});
};

TEST_F(RenderSystemTest, DrawListHoldsLiveEnabledRenderersBackToFront) {
    HeadlessRenderer headless;
    render.setRenderer(&headless);
    SpriteRenderer* front = sprite("Front", 0, 5);
    // Order 50 would put it in front; its layer of -10 comes first in the sorting and sends it to
    // the back.
    SpriteRenderer* back = sprite("Back", -10, 50);
    SpriteRenderer* far = sprite("Far", 0, 5, 10);
    // This one is switched off through its object, the next through the component, and a third
    // below has no sprite; none of them may be listed.
    SpriteRenderer* hidden = sprite("Hidden", 0, 0);
    SpriteRenderer* off = sprite("Off", 0, 0);
    hidden->gameObject().setActive(false);
    off->setEnabled(false);
    object("NoSprite")->addComponent<SpriteRenderer>();

    const auto& list = render.collect();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].sprite, back);
    EXPECT_EQ(list[1].sprite, far) << "same layer and order: the further one first";
    EXPECT_EQ(list[2].sprite, front);

    // Each frame hands the list to the renderer once, and the direct collect() above is not
    // counted.
    engine.frame(1.0f / 60);
    engine.frame(1.0f / 60);
    EXPECT_EQ(headless.frames(), 2);
    EXPECT_EQ(headless.lastItemCount(), 3u);
    engine.destroy(&front->gameObject());
    engine.frame(1.0f / 60);
    EXPECT_EQ(headless.lastItemCount(), 2u) << "a destroyed renderer leaves the list";
}

TEST_F(RenderSystemTest, ViewIsTheMainCameraAtThePictureAspect) {
    GameObject* o = object("Main Camera", {3, 4, -10});
    o->setTag("MainCamera");
    auto* cam = o->addComponent<Camera>();
    cam->setBackgroundColor({0.1f, 0.2f, 0.3f, 1});
    View v = render.view(1080, 2160);
    EXPECT_EQ(v.center, (Vec2{3, 4}));
    // The view is 5 units high either side of the centre, and 1080 / 2160 x 5 gives 2.5 across.
    // The camera's z has no part in the centre.
    EXPECT_FLOAT_EQ(v.halfExtents.x, 2.5f);
    EXPECT_FLOAT_EQ(v.halfExtents.y, 5);
    EXPECT_EQ(v.background, (Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST_F(RenderSystemTest, SortingLayerByName) {
    SpriteRenderer* r = sprite("S", 0, 0);
    const FieldInfo* name = registry().typeOf(*r)->field("sortingLayerName");
    ASSERT_NE(name, nullptr);
    name->set(r, Value("Background"));
    EXPECT_EQ(r->sortingLayer(), -10);
    defineSortingLayer("Clouds", -5);
    name->set(r, Value("Clouds"));
    EXPECT_EQ(r->sortingLayer(), -5);
    EXPECT_EQ(*name->get(r).as<std::string>(), "Clouds");
    // An unknown name leaves the layer at -5 and logs one error.
    name->set(r, Value("Nowhere"));
    EXPECT_EQ(r->sortingLayer(), -5);
    EXPECT_EQ(log::errorCount("sortingLayerName: no sorting layer named Nowhere"), 1u);
}

}  // namespace
}  // namespace rl::test
