#pragma once

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first `stop` byte from `start` on and before `last` (or `last` when there is none), and whether an "&" comes
// before it (the value then needs its entities decoded). Values and texts are most of a document's bytes and most
// end within 16 bytes, where one compare of the block finds the end and any "&" at once; longer ones go to memchr,
// which takes many bytes a step. Reads nothing at or past `last`.
[[gnu::always_inline]] inline const char* FindXmlStop(const char* start, const char* last, char stop, bool& ampersand)
{
#if defined(__SSE2__)
    if (last - start >= 16)
    {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start));
        const auto stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(stop))));
        if (stops != 0)
        {
            const int length = __builtin_ctz(stops);
            const auto ampersands =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('&'))));
            ampersand = (ampersands & ((1u << length) - 1)) != 0;
            return start + length;
        }
    }
#endif
    const auto* found = static_cast<const char*>(std::memchr(start, stop, static_cast<size_t>(last - start)));
    const char* const at = found ? found : last;
    ampersand = std::memchr(start, '&', static_cast<size_t>(at - start)) != nullptr;
    return at;
}
