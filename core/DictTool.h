#pragma once
// A map lookup that yields the empty value of the value type instead of failing.
#include <utility>

struct DictTool {
    /// The value under `key`, or a default-constructed value when the key is missing. With a
    /// transparent comparator the key may be a view (a name lookup then builds no string).
    template <class Map, class Key>
    static typename Map::mapped_type GetValue(const Map& dict, const Key& key) {
        auto it = dict.find(key);
        if (it == dict.end()) return typename Map::mapped_type{};
        return it->second;
    }
};
