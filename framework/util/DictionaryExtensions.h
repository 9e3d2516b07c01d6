#pragma once

namespace dravent {

// Lookups on map-like containers (std::map, std::unordered_map).
class DictionaryExtensions {
public:
    // The stored value, or defaultValue; the map is not changed.
    template <class Map, class Key>
    static typename Map::mapped_type GetValueOrDefault(const Map& map, const Key& key,
                                                       typename Map::mapped_type defaultValue) {
        auto it = map.find(key);
        return it == map.end() ? defaultValue : it->second;
    }

    // The stored value; a default-made one is stored first when the key is absent.
    template <class Map, class Key>
    static typename Map::mapped_type& GetValueOrCreate(Map& map, const Key& key) {
        return map.try_emplace(key).first->second;
    }
};

}  // namespace dravent
