/*
 * Holds the parts of the shared drive that need no car type: the driving gate, the smoke switch
 * and the arrow-key takeover.
 */
#include "game/vehicle/DriveButtons.h"

#include "engine/ui/Input.h"
#include "game/flow/FollowCamera.h"
#include "game/vehicle/SmockParty.h"

namespace game::drive_buttons {

bool blocked() {
    return FollowCamera::GameOver || !FollowCamera::PlayerMovement;
}

void smoke(SmockParty* smock, bool on) {
    if (smock) smock->StartAcc = on;
}

ArrowKeys arrowKeys(int& myControll) {
    const ArrowKeys keys{rl::input().getKey(rl::Key::Left), rl::input().getKey(rl::Key::Right)};
    // With no key held myControll is left alone, so a car stays on the arrows until a button press
    // sets it to 1.
    if (keys.left || keys.right) {
        FollowCamera* run = FollowCamera::instance.get();
        if (run && run->InfoBord) run->InfoBord->setActive(false);
        myControll = 2;
    }
    return keys;
}

}  // namespace game::drive_buttons
