/*
 * Warn compares the exact text, so a message already told is dropped for good, even after Take has
 * handed it out.
 */
#include "engine/render/RenderWarnings.h"

#include <algorithm>
#include <utility>

namespace engine {

void RenderWarnings::Warn(std::string message) {
    if (std::find(_told.begin(), _told.end(), message) != _told.end()) return;
    _told.push_back(message);
    _new.push_back(std::move(message));
}

std::vector<std::string> RenderWarnings::Take() {
    return std::exchange(_new, {});
}

}  // namespace engine
