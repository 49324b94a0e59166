#pragma once
// GCC 12, optimising a fortified build (the release build), warns -Wrestrict about
// std::string's own copies where it inlines a string put before another ("C" +
// std::to_string(n)) or a short text assigned: it reckons with lengths no string can
// have, and the copies never overlap. The warning is false; these two lines go
// around each function where it arises, so that the release build stays quiet and
// a warning that is true would be seen.
#if defined(__GNUC__) && !defined(__clang__)
#define ZEKO_STRING_RESTRICT_WARNING_OFF \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define ZEKO_STRING_RESTRICT_WARNING_ON _Pragma("GCC diagnostic pop")
#else
#define ZEKO_STRING_RESTRICT_WARNING_OFF
#define ZEKO_STRING_RESTRICT_WARNING_ON
#endif
