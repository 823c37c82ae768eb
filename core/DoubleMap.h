#pragma once
// A one-to-one map searchable from either side: the loaded content bundles by name.
// "Empty" is the default value of a type (an empty string, a null pointer); an empty key or
// value is never stored and never found.
#include <cstddef>
#include <functional>
#include <map>
#include <vector>

template <class K, class V>
class DoubleMap {
public:
    DoubleMap() = default;
    /// Ordered maps need no room set aside; the capacity is accepted for callers that size it.
    explicit DoubleMap(std::size_t /*capacity*/) {}

    /// Adds only a pair of two non-empty halves, neither of which is present yet.
    void Add(const K& key, const V& value) {
        if (IsEmpty(key) || IsEmpty(value)) return;
        if (kv.contains(key) || vk.contains(value)) return;
        kv.emplace(key, value);
        vk.emplace(value, key);
    }

    V GetValueByKey(const K& key) const {
        if (IsEmpty(key)) return V{};
        auto it = kv.find(key);
        return it == kv.end() ? V{} : it->second;
    }
    K GetKeyByValue(const V& value) const {
        if (IsEmpty(value)) return K{};
        auto it = vk.find(value);
        return it == vk.end() ? K{} : it->second;
    }

    void RemoveByKey(const K& key) {
        if (IsEmpty(key)) return;
        auto it = kv.find(key);
        if (it == kv.end()) return;
        vk.erase(it->second);
        kv.erase(it);
    }
    void RemoveByValue(const V& value) {
        if (IsEmpty(value)) return;
        auto it = vk.find(value);
        if (it == vk.end()) return;
        kv.erase(it->second);
        vk.erase(it);
    }

    void Clear() {
        kv.clear();
        vk.clear();
    }

    bool ContainsKey(const K& key) const { return !IsEmpty(key) && kv.contains(key); }
    bool ContainsValue(const V& value) const { return !IsEmpty(value) && vk.contains(value); }
    /// Both are present; they need not be paired with each other.
    bool Contains(const K& key, const V& value) const { return ContainsKey(key) && ContainsValue(value); }

    std::vector<K> Keys() const {
        std::vector<K> out;
        out.reserve(kv.size());
        for (const auto& [k, v] : kv) out.push_back(k);
        return out;
    }
    std::vector<V> Values() const {
        std::vector<V> out;
        out.reserve(vk.size());
        for (const auto& [k, v] : kv) out.push_back(v);
        return out;
    }

    /// Every pair in key order; nothing for an empty action.
    void ForEach(const std::function<void(const K&, const V&)>& action) const {
        if (!action) return;
        for (const auto& [k, v] : kv) action(k, v);
    }

private:
    template <class T>
    static bool IsEmpty(const T& x) {
        return x == T{};
    }

    std::map<K, V, std::less<>> kv;
    std::map<V, K, std::less<>> vk;
};
