#pragma once
// Plain values written one after another into bytes and read back in the same order: the
// compiled scene's cache and the prepared assets in it. The bytes are this machine's own
// layout, for files that this build alone reads back. A reader past the end, or asked for
// more things than the bytes left could hold, stops and says so in `ok`.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace rl {

class ByteWriter {
  public:
    template <class T>
    void put(T v) {
        static_assert(std::is_trivially_copyable_v<T>);
        char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        out.append(bytes, sizeof(T));
    }
    void put(std::string_view text) {
        put(static_cast<std::uint32_t>(text.size()));
        out.append(text);
    }
    void count(std::size_t n) { put(static_cast<std::uint32_t>(n)); }
    std::string out;
};

class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes)
        : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    template <class T>
    T get() {
        static_assert(std::is_trivially_copyable_v<T>);
        T v{};
        if (!take(sizeof(T))) return v;
        std::memcpy(&v, at_ - sizeof(T), sizeof(T));
        return v;
    }
    std::string text() { return std::string(view()); }
    // A text as written by put(string_view), pointing into the bytes.
    std::string_view view() {
        auto n = get<std::uint32_t>();
        if (!take(n)) return {};
        return {at_ - n, n};
    }
    // A count of things that take at least `minBytes` each: no more than the bytes left
    // could hold, so a damaged count cannot ask for a huge allocation.
    std::uint32_t count(std::size_t minBytes) {
        auto n = get<std::uint32_t>();
        if (static_cast<std::size_t>(end_ - at_) / minBytes < n) ok = false;
        return ok ? n : 0;
    }
    std::string_view rest() const { return {at_, static_cast<std::size_t>(end_ - at_)}; }
    bool done() const { return ok && at_ == end_; }
    bool ok = true;

  private:
    bool take(std::size_t n) {
        if (!ok || static_cast<std::size_t>(end_ - at_) < n) {
            ok = false;
            return false;
        }
        at_ += n;
        return true;
    }
    const char* at_;
    const char* end_;
};

}  // namespace rl
