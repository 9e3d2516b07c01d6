#pragma once

namespace dravent {

// The side of a pooled copy that knows its pool.
class IPoolable {
public:
    virtual ~IPoolable() = default;

    virtual bool Return() = 0;
    virtual bool Remove() = 0;
    // Called by the pool right after it hands the copy out / takes it back.
    virtual void OnActivated_() = 0;
    virtual void OnDeactivated_() = 0;
};

}  // namespace dravent
