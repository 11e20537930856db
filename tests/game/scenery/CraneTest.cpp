// The crane's swing over the game clock, and the floor segment's driver that moves its cranes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/scenery/Crane.h"

namespace game {
namespace {

TEST(CrainRot, SwingsBetweenItsLimitsOnTheGameClock) {
    struct Case {
        float speed, range;
        double seconds;
        float angle;
    };
    // The angle is a triangle wave that starts at -range, moves by speed degrees a second and
    // turns at either limit, so 30/30 repeats every 4 * 30 / 30 = 4 s. At 401.5 s that is 1.5 s
    // into a swing: -30 + 45 = 15. With range 10, one second gives -10 + 30 = 20, which is 10 past
    // the limit and folds back to 0. A range of zero must give 0, and a time before zero runs the
    // same wave backwards.
    const Case cases[] = {
        {30, 30, 0.0, -30},  {30, 30, 1.0, 0},   {30, 30, 2.0, 30}, {30, 30, 3.0, 0},
        {30, 30, 4.0, -30},  {30, 30, 0.5, -15}, {30, 30, 2.5, 15}, {30, 30, 400.0, -30},
        {30, 30, 401.5, 15}, {60, 30, 1.0, 30},  {30, 10, 1.0, 0},  {45, 15, 0.5, 7.5},
        {30, 0, 3.0, 0},     {30, 30, -1.0, 0},
    };
    for (const Case& c : cases) {
        CrainRot crane;
        crane.rotationSpeed = c.speed;
        crane.rotationRange = c.range;
        EXPECT_NEAR(crane.angleAt(c.seconds), c.angle, 1e-3)
            << "speed " << c.speed << " range " << c.range << " at " << c.seconds << " s";
    }
}

// A segment turned by 10 degrees carrying three cranes (one swinging faster, one switched
// off), each with a cab that copies its jib; and a crane outside the segment.
TEST(CraneSwing, SwingsEveryLiveCraneBelowItAndTurnsTheCabsAfter) {
    rl::log::setEcho(false);
    rl::Engine engine;
    rl::GameObject* segment = engine.createObject("Segment");
    segment->transform().setLocalRotation(10);
    segment->addComponent<CraneSwing>();
    struct Crane {
        CrainRot* jib;
        rl::GameObject* cab;
    };
    // Jib and cab are siblings under the prop, so the cab does not turn with the jib by parenting;
    // it can only get the angle through MyRotetion. A null parent puts the crane outside the
    // segment, where no CraneSwing stands above it.
    auto crane = [&](rl::Transform* parent, float speed) {
        rl::GameObject* prop = engine.createObject("Crane", parent);
        rl::GameObject* jib = engine.createObject("Jib", &prop->transform());
        auto* swing = jib->addComponent<CrainRot>();
        swing->rotationSpeed = speed;
        rl::GameObject* cab = engine.createObject("Cab", &prop->transform());
        cab->addComponent<MyRotetion>()->roteter = jib;
        return Crane{swing, cab};
    };
    Crane slow = crane(&segment->transform(), 30);
    Crane fast = crane(&segment->transform(), 60);
    Crane off = crane(&segment->transform(), 30);
    off.jib->setEnabled(false);
    Crane outside = crane(nullptr, 30);

    // Rounding keeps the frame count exact where the product could fall just under a whole number:
    // 0.5 s is 25 frames of 0.02 s.
    auto run = [&](float seconds) {
        for (int i = 0; i < std::lround(seconds * 50); ++i) engine.frame(0.02f);
    };
    run(0.5f);
    // These are world rotations, and the segment's own 10 degrees must not be added to them: after
    // 0.5 s the slow jib is at -30 + 15 = -15 and the fast one at -30 + 30 = 0. The cabs must
    // match in the same frame, which holds only if they copy after the jibs have swung.
    EXPECT_NEAR(slow.jib->transform().rotation(), -15, 1e-3);
    EXPECT_NEAR(slow.cab->transform().rotation(), -15, 1e-3);
    EXPECT_NEAR(fast.jib->transform().rotation(), 0, 1e-3);
    EXPECT_NEAR(fast.cab->transform().rotation(), 0, 1e-3);
    EXPECT_NEAR(off.jib->transform().rotation(), 10, 1e-3);  // left as the segment holds it
    EXPECT_NEAR(outside.jib->transform().rotation(), 0, 1e-3);
    // One second in all: the slow jib passes the middle at -30 + 30 = 0, while the fast one
    // reaches its upper limit at -30 + 60 = 30.
    run(0.5f);
    EXPECT_NEAR(slow.jib->transform().rotation(), 0, 1e-3);
    EXPECT_NEAR(fast.cab->transform().rotation(), 30, 1e-3);
}

// The same segment in two engines, one whose readers settle before they look: after every
// step the waiting one, once settled, stands exactly where the one that swings every frame
// does, whatever was switched on, off, added or destroyed on the way.
TEST(CraneSwing, AWaitingSwingSettlesWhereAnEagerOneStands) {
    rl::log::setEcho(false);
    struct Scene {
        rl::Engine engine;
        rl::GameObject* segment = nullptr;
        std::vector<CrainRot*> jibs;
        std::vector<rl::GameObject*> cabs, props;
        // The three vectors run in parallel: index i is the same crane in jibs, cabs and props. A
        // step that removes a crane has to erase that index from all three.
        void crane(float speed) {
            rl::GameObject* prop = engine.createObject("Crane", &segment->transform());
            rl::GameObject* jib = engine.createObject("Jib", &prop->transform());
            auto* swing = jib->addComponent<CrainRot>();
            swing->rotationSpeed = speed;
            rl::GameObject* cab = engine.createObject("Cab", &prop->transform());
            cab->addComponent<MyRotetion>()->roteter = jib;
            props.push_back(prop);
            jibs.push_back(swing);
            cabs.push_back(cab);
        }
        // The mode is chosen before the segment exists, so the scene runs in one mode from its
        // first frame. Everything else is built alike, which leaves the waiting as the only
        // difference between the two scenes.
        explicit Scene(bool waits) {
            engine.setReadersSettle(waits);
            segment = engine.createObject("Segment");
            segment->addComponent<CraneSwing>();
            crane(30);
            crane(60);
        }
        void frames(int n) {
            for (int i = 0; i < n; ++i) engine.frame(0.02f);
        }
    };
    Scene eager(false), waiting(true);
    // Both scenes get the same step with the same number of frames, so their game clocks agree
    // whenever they are compared.
    auto both = [&](auto&& step) {
        step(eager);
        step(waiting);
    };
    // Only the waiting scene is settled, since the eager one is already up to date. The angles are
    // compared exactly, without a tolerance: catching up late has to give the very same floats as
    // swinging every frame. The size check comes first because both scenes are indexed with the
    // same i.
    auto same = [&](const char* after) {
        waiting.engine.settle();
        ASSERT_EQ(eager.jibs.size(), waiting.jibs.size());
        for (std::size_t i = 0; i < eager.jibs.size(); ++i) {
            EXPECT_EQ(eager.jibs[i]->transform().rotation(),
                      waiting.jibs[i]->transform().rotation())
                << "jib " << i << " after " << after;
            EXPECT_EQ(eager.cabs[i]->transform().rotation(),
                      waiting.cabs[i]->transform().rotation())
                << "cab " << i << " after " << after;
        }
    };
    both([](Scene& s) { s.frames(10); });
    // Until someone looks, the waiting cranes stand where they were.
    EXPECT_EQ(waiting.jibs[0]->transform().rotation(), 0);
    // Ten frames are 0.2 s, so settling has to bring the slow jib from 0 to -30 + 30 * 0.2 = -24
    // degrees in one go.
    same("10 frames");
    // The steps build on each other in the same two scenes, so their order matters: the crane
    // destroyed last has the one that joined before it as its neighbour. The lambdas capture
    // nothing, which is what lets them convert to plain function pointers.
    const struct {
        const char* name;
        void (*step)(Scene&);
    } steps[] = {
        {"a crane switched off mid-frame",
         [](Scene& s) {
             s.frames(7);
             // Seven frames are still owed to this jib in the waiting scene when it is switched
             // off. It has to end at the angle of that moment, not at the older one it was left
             // at, nor at one that includes the five frames after.
             s.jibs[0]->setEnabled(false);
             s.frames(5);
         }},
        {"the crane switched on again",
         [](Scene& s) {
             s.frames(3);
             s.jibs[0]->setEnabled(true);
         }},
        {"a cab's object switched off",
         [](Scene& s) {
             s.frames(4);
             s.cabs[1]->setActive(false);
             s.frames(6);
         }},
        {"a whole crane switched off and on",
         [](Scene& s) {
             s.frames(2);
             s.props[0]->setActive(false);
             s.frames(9);
             s.props[0]->setActive(true);
         }},
        {"the segment switched off and on",
         [](Scene& s) {
             s.frames(3);
             s.segment->setActive(false);
             s.frames(8);
             s.segment->setActive(true);
             s.frames(1);
         }},
        {"a crane joining",
         [](Scene& s) {
             s.frames(5);
             // The new crane starts on a clock that is already running, so its angle has to come
             // from the engine's time and not from the time since it was added.
             s.crane(45);
             s.frames(1);
         }},
        {"a crane destroyed",
         [](Scene& s) {
             s.frames(3);
             // After this call the pointers at index 1 must not be used any more. They stay in the
             // vectors while the four frames run and are erased before the comparison reads them;
             // the crane that joined earlier then moves from index 2 to index 1.
             s.engine.destroy(s.props[1]);
             s.frames(4);
             s.props.erase(s.props.begin() + 1);
             s.jibs.erase(s.jibs.begin() + 1);
             s.cabs.erase(s.cabs.begin() + 1);
         }},
    };
    for (const auto& step : steps) {
        both(step.step);
        same(step.name);
    }
}

// A cab copying something outside the segment's cranes reads it every frame, so that
// segment never waits.
TEST(CraneSwing, ACabCopyingAnOutsideObjectKeepsItsSegmentSwingingEveryFrame) {
    rl::log::setEcho(false);
    rl::Engine engine;
    engine.setReadersSettle(true);
    rl::GameObject* segment = engine.createObject("Segment");
    segment->addComponent<CraneSwing>();
    rl::GameObject* prop = engine.createObject("Crane", &segment->transform());
    rl::GameObject* jib = engine.createObject("Jib", &prop->transform());
    jib->addComponent<CrainRot>();
    rl::GameObject* flag = engine.createObject("Flag");
    flag->transform().setRotation(12);
    rl::GameObject* cab = engine.createObject("Cab", &prop->transform());
    cab->addComponent<MyRotetion>()->roteter = flag;
    // The engine is never settled in this test, so the jib can stand at -30 + 30 * 0.5 = -15 only
    // if the segment swung it during the frames themselves.
    for (int i = 0; i < 25; ++i) engine.frame(0.02f);
    EXPECT_NEAR(jib->transform().rotation(), -15, 1e-3);
    EXPECT_NEAR(cab->transform().rotation(), 12, 1e-3);
}

}  // namespace
}  // namespace game
