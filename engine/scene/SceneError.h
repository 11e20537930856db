#pragma once
// What stopped a scene file from loading: where (file, line, key) and what was wanted.
#include <string>

namespace rl {

struct SceneError {
    std::string file;     // as given to the loader ("content/game.scene.json")
    int line = 0;         // 1-based; 0 when the error concerns the whole file
    std::string key;      // the key at fault; "" when there is none
    std::string message;  // what was wanted ("ReloadButton: field 'interactable' of Button
                          // wants a boolean")

    // "content/game.scene.json:42: key 'Egg': no object named 'Eg' in the scene"
    std::string what() const;
};

}  // namespace rl
