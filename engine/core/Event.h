#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A multicast callback. Raising calls the listeners in the order they were added, with the list
// as it was at the moment of raising: a listener added during a raise is first called on the
// next one, one removed during a raise is still called by it. Nobody listening costs nothing.
template <class... Args>
class Event {
public:
    using Id = uint64_t;
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    Id Add(Listener listener) {
        Writable().push_back({++_lastId, std::move(listener)});
        return _lastId;
    }
    bool Remove(Id id) {
        if (!_entries) return false;
        for (size_t i = 0; i < _entries->size(); ++i) {
            if ((*_entries)[i].id == id) {
                auto& entries = Writable();
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    void Clear() { _entries.reset(); }
    size_t Count() const { return _entries ? _entries->size() : 0; }
    bool Empty() const { return Count() == 0; }

    template <class... CallArgs>
    void Raise(CallArgs&&... args) const {
        if (!_entries || _entries->empty()) return;
        auto snapshot = _entries;  // keeps this list alive and unchanged while listeners run
        for (const Entry& entry : *snapshot) entry.listener(args...);
    }

private:
    struct Entry {
        Id id;
        Listener listener;
    };
    // Copy on write: a raise in progress holds the old list.
    std::vector<Entry>& Writable() {
        if (!_entries)
            _entries = std::make_shared<std::vector<Entry>>();
        else if (_entries.use_count() > 1)
            _entries = std::make_shared<std::vector<Entry>>(*_entries);
        return *_entries;
    }

    std::shared_ptr<std::vector<Entry>> _entries;
    Id _lastId = 0;
};

}  // namespace engine
