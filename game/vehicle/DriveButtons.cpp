#include "game/vehicle/DriveButtons.h"

#include "game/flow/FollowCamera.h"

namespace game::drive_buttons {

bool blocked() {
    return FollowCamera::GameOver || !FollowCamera::PlayerMovement;
}

}  // namespace game::drive_buttons
