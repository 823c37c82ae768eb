#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

/// Plain values one after another, as this machine holds them (files this machine reads back:
/// the baked walkable meshes, the program binaries).
class ByteWriter {
public:
    template <typename T>
    void put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        m_out.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void bytes(const void* p, size_t n) { m_out.append(static_cast<const char*>(p), n); }
    /// Its length (32 bits), then its bytes.
    void text(std::string_view s) {
        put(static_cast<uint32_t>(s.size()));
        m_out.append(s);
    }
    const std::string& out() const { return m_out; }
    std::string take() { return std::move(m_out); }

private:
    std::string m_out;
};

/// Reads what a ByteWriter wrote: each read is checked against what is left, so a cut or
/// damaged file reads as false and never past its end.
class ByteReader {
public:
    explicit ByteReader(std::string_view in) : m_in(in) {}
    template <typename T>
    bool get(T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (m_in.size() - m_at < sizeof v) return false;
        std::memcpy(static_cast<void*>(&v), m_in.data() + m_at, sizeof v);
        m_at += sizeof v;
        return true;
    }
    bool bytes(void* p, size_t n) {
        if (m_in.size() - m_at < n) return false;
        std::memcpy(p, m_in.data() + m_at, n);
        m_at += n;
        return true;
    }
    bool text(std::string& s) {
        uint32_t n = 0;
        if (!get(n) || m_in.size() - m_at < n) return false;
        s.assign(m_in.data() + m_at, n);
        m_at += n;
        return true;
    }
    bool atEnd() const { return m_at == m_in.size(); }
    std::string_view rest() const { return m_in.substr(m_at); }

private:
    std::string_view m_in;
    size_t m_at = 0;
};

}  // namespace engine
