/*
 * Swaps two pointers instead of copying arrays; Compare checks only the first m_Extent entries,
 * clamped to 0 to 256.
 */
#include "engine/app/input/cKeyStateBuffer.h"

#include <algorithm>
#include <utility>

cKeyStateBuffer::cKeyStateBuffer() : m_pCurrent(m_first.data()), m_pPrevious(m_second.data())
{
}

void cKeyStateBuffer::Swap()
{
    std::swap(m_pCurrent, m_pPrevious);
}

bool cKeyStateBuffer::Compare() const
{
    const int count = std::clamp<int32_t>(m_Extent, 0, kEntryCount);
    return !std::equal(m_pCurrent, m_pCurrent + count, m_pPrevious);
}
