// Included ahead of every file of the web build: what C++20 library pieces Debian's emscripten
// (libc++ 13) lacks, given from the compiler's own builtins.
#pragma once
#ifdef __cplusplus
#include <bit>
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
