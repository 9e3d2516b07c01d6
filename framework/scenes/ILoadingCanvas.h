#pragma once

namespace dravent {

// Marks the one loading screen.
class ILoadingCanvas {
public:
    virtual ~ILoadingCanvas() = default;
};

}  // namespace dravent
