#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/BlockPool.h"

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it. The object clears `object` when it is
// destroyed; the block itself lives until the last handle lets go. Main thread only.
struct LifeBlock {
    Object* object = nullptr;
    uint32_t refs = 1;  // the object's own reference, plus one per handle
    void Retain() { ++refs; }
    void Release() {
        if (--refs == 0) delete this;
    }
    // Every object and component makes one, a level thousands at once.
    static void* operator new(size_t size) { return AllocateBlock(size); }
    static void operator delete(void* block, size_t size) { FreeBlock(block, size); }
};
}  // namespace detail

// Base of everything the engine can destroy: scene objects, components and assets.
class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    // Objects and components come from the block pool: a level start makes thousands.
    static void* operator new(size_t size) { return detail::AllocateBlock(size); }
    static void operator delete(void* block, size_t size) { detail::FreeBlock(block, size); }
    static void* operator new(size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, size_t size, std::align_val_t align) {
        ::operator delete(block, size, align);
    }
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    uint64_t InstanceId() const { return _instanceId; }
    // False once the object has been destroyed (a pending end-of-frame destroy still counts as
    // alive until it happens).
    bool IsAlive() const { return _life->object != nullptr; }

    detail::LifeBlock* Life() const { return _life; }

protected:
    // Severs every handle at once; called by the owner when the object dies.
    void SeverHandles() { _life->object = nullptr; }

private:
    detail::LifeBlock* _life;
    std::string _name;
    uint64_t _instanceId;
};

// A handle that reads as empty once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _life(object ? object->Life() : nullptr) { Retain(); }
    Ref(const Ref& other) : _life(other._life) { Retain(); }
    Ref(Ref&& other) noexcept : _life(std::exchange(other._life, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : _life(other.Get() ? other.LifeBlock() : nullptr) {
        Retain();
    }
    ~Ref() { Reset(); }

    Ref& operator=(const Ref& other) {
        if (this != &other) {
            Ref copy(other);
            std::swap(_life, copy._life);
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            Reset();
            _life = std::exchange(other._life, nullptr);
        }
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    T* Get() const { return _life && _life->object ? static_cast<T*>(_life->object) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Another type's view of the same object, or empty when it is not of that type.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    void Reset() {
        if (_life) std::exchange(_life, nullptr)->Release();
    }
    detail::LifeBlock* LifeBlock() const { return _life; }

    // The object as its base type; needs no complete T.
    Object* RawObject() const { return _life ? _life->object : nullptr; }

    // Two handles are equal when they name the same live object, or are both empty.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return RawObject() == other.RawObject();
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return RawObject() == nullptr; }

private:
    void Retain() {
        if (_life) _life->Retain();
    }
    detail::LifeBlock* _life = nullptr;
};

}  // namespace engine
