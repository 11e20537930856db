/*
 * Builds the one-line text of a load error, leaving out unset line and key.
 */
#include "engine/scene/SceneError.h"

namespace rl {

std::string SceneError::what() const {
    std::string text = file;
    if (line > 0) text += ":" + std::to_string(line);
    text += ": ";
    if (!key.empty()) text += "key '" + key + "': ";
    return text + message;
}

}  // namespace rl
