#pragma once

namespace bytrow::test {

// Whether the tests run under AddressSanitizer, which makes memory-heavy work
// many times slower: tests that repeat a check thousands of times, or over
// tens of megabytes, do fewer rounds or smaller sizes there, and the rules
// they check stay the same.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool Sanitized = true;
#else
inline constexpr bool Sanitized = false;
#endif
#else
inline constexpr bool Sanitized = false;
#endif

} // namespace bytrow::test
