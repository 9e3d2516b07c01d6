#pragma once
#include <string>
#include <vector>

namespace engine {

// Problems found while drawing, each told once: a bad item would otherwise repeat every frame.
class RenderWarnings {
public:
    void Warn(std::string message);
    // What was found since the last call.
    std::vector<std::string> Take();

private:
    std::vector<std::string> _new;
    std::vector<std::string> _told;
};

}  // namespace engine
