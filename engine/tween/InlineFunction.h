/*
 * Stores a callable of unknown type as raw bytes plus two function pointers that remember the
 * type. Emplace fills all three, and TakeFrom hands them to another object on a move. A null
 * _invoke means empty. A null _manage on a filled object means its bytes can simply be copied and
 * need no destructor, so Reset and TakeFrom test for it.
 */
#pragma once
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, size_t Capacity = 32>
class InlineFunction;

// A move-only callable kept inside the object when it fits in Capacity bytes (captures of a few
// pointers), so that storing one allocates nothing. A larger callable goes to the heap.
template <class R, class... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}
    // The first condition keeps InlineFunction itself out; otherwise a non-const lvalue would
    // match F&& better than the deleted copy constructor.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InlineFunction> &&
             std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>) InlineFunction(F&& f) {
        Emplace(std::forward<F>(f));
    }
    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        // Without this test a self-move would destroy the callable before taking it.
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    // The move must not throw because InlineFunction's own moves are noexcept. Callables that fail
    // any of the three tests go to the heap, where a move only passes a pointer.
    template <class F>
    static constexpr bool kFitsInline =
        sizeof(F) <= Capacity &&
        alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

    explicit operator bool() const { return _invoke != nullptr; }
    // The object must not be empty, since _invoke is called unchecked. Constness does not reach
    // the callable: a mutable lambda can change its state through a const InlineFunction.
    R operator()(Args... args) const {
        return _invoke(const_cast<unsigned char*>(_storage), std::forward<Args>(args)...);
    }

    // Clearing both pointers makes a second Reset, or the destructor after it, do nothing.
    void Reset() {
        if (_manage) _manage(Op::Destroy, _storage, nullptr);
        _invoke = nullptr;
        _manage = nullptr;
    }

private:
    enum class Op { Move, Destroy };
    using Invoke = R (*)(void*, Args...);
    using Manage = void (*)(Op, void* self, void* from);

    template <class F>
    void Emplace(F&& f) {
        using Fn = std::remove_cvref_t<F>;
        if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn>) {
            if (!f) return;  // an empty function pointer stays empty
        }
        if constexpr (kFitsInline<Fn>) {
            ::new (static_cast<void*>(_storage)) Fn(std::forward<F>(f));
            _invoke = [](void* self, Args... args) -> R {
                return (*std::launder(static_cast<Fn*>(self)))(std::forward<Args>(args)...);
            };
            // Trivial callables move by copying bytes and need no clean-up.
            if constexpr (!(std::is_trivially_copyable_v<Fn> &&
                            std::is_trivially_destructible_v<Fn>)) {
                _manage = [](Op op, void* self, void* from) {
                    Fn* mine = std::launder(static_cast<Fn*>(self));
                    if (op == Op::Move) {
                        Fn* theirs = std::launder(static_cast<Fn*>(from));
                        ::new (self) Fn(std::move(*theirs));
                        // The source is destroyed here because TakeFrom then clears its _manage,
                        // so its own Reset will not do it.
                        theirs->~Fn();
                    } else {
                        mine->~Fn();
                    }
                };
            }
        } else {
            Fn* heap = new Fn(std::forward<F>(f));
            // Only the pointer's bytes live in the buffer, so Capacity must hold at least one
            // pointer.
            std::memcpy(_storage, &heap, sizeof(heap));
            _invoke = [](void* self, Args... args) -> R {
                Fn* fn;
                std::memcpy(&fn, self, sizeof(fn));
                return (*fn)(std::forward<Args>(args)...);
            };
            _manage = [](Op op, void* self, void* from) {
                if (op == Op::Move) {
                    // Ownership goes with the pointer; the source forgets it and deletes nothing.
                    std::memcpy(self, from, sizeof(Fn*));
                } else {
                    Fn* fn;
                    std::memcpy(&fn, self, sizeof(fn));
                    delete fn;
                }
            };
        }
    }

    // Expects this object to hold nothing, as its storage is overwritten; the callers are either
    // new or have just been Reset.
    void TakeFrom(InlineFunction& other) {
        if (!other._invoke) return;
        // The size of a trivial callable is no longer known here, so the whole buffer is copied.
        if (other._manage)
            other._manage(Op::Move, _storage, other._storage);
        else
            std::memcpy(_storage, other._storage, Capacity);
        _invoke = std::exchange(other._invoke, nullptr);
        _manage = std::exchange(other._manage, nullptr);
    }

    // The alignment matches the limit in kFitsInline, so an accepted callable is aligned properly.
    alignas(std::max_align_t) unsigned char _storage[Capacity];
    Invoke _invoke = nullptr;
    Manage _manage = nullptr;
};

}  // namespace engine
