/*
 * Keeps the bytes of node names and values. A string either views memory elsewhere (capacity 0) or
 * owns a heap buffer, whose capacity sits in the low 31 bits of m_bits. The top bit marks a string
 * inside a pool's node. For those strings, Assign, Release and Exchange keep the pool's count of
 * owned texts in step through NoteOwnedText.
 */
#include "engine/core/xml/cXmlString.h"

#include "engine/core/cLogger.h"
#include "engine/core/xml/cXmlNodePool.h"

#include <cstring>
#include <utility>

cXmlString& cXmlString::Assign(std::string_view text)
{
    if (text.size() > kMaxSize)
    {
        LOG_ERROR("XML text of %zu bytes refused: a name or value holds fewer than 2 GiB; the old text is kept",
                  text.size());
        return *this;
    }
    const uint32_t size = static_cast<uint32_t>(text.size());
    if (size == 0)
    {
        Release();
        return *this;
    }
    // size is nonzero here, so only an owned buffer is reused. For example, an owned capacity of
    // 10 given 4 bytes keeps capacity 10 and sets size 4.
    if (size <= Capacity())
    {
        // The text may be part of this string's own bytes.
        char* own = const_cast<char*>(m_data);
        std::memmove(own, text.data(), size);
        own[size] = '\0';
        m_size = size;
        return *this;
    }
    // The new bytes are copied before the old buffer is freed, so `text` may point into it.
    char* bytes = new char[size + 1];
    std::memcpy(bytes, text.data(), size);
    bytes[size] = '\0';
    const bool wasOwned = Capacity() != 0;
    // The pool's count rises only when a view becomes owned. Replacing one owned buffer with
    // another leaves the count unchanged.
    if (wasOwned)
        delete[] m_data;
    else if (cXmlNodePool* pool = Pool())
        pool->NoteOwnedText(1);
    m_data = bytes;
    m_size = size;
    // Capacity becomes exactly the size; the pool mark is kept.
    m_bits = (m_bits & kInPool) | size;
    return *this;
}

cXmlString& cXmlString::operator+=(std::string_view text)
{
    if (text.empty())
        return *this;
    // The joined text is built in a temporary, since `text` may view this string's own bytes.
    return Assign(std::string(view()) += text);
}

void cXmlString::Release()
{
    if (Capacity() != 0)
    {
        delete[] m_data;
        if (cXmlNodePool* pool = Pool())
            pool->NoteOwnedText(-1);
    }
    // Back to a view of an empty literal with capacity 0; the pool mark stays.
    m_data = "";
    m_size = 0;
    m_bits &= kInPool;
}

cXmlNodePool* cXmlString::Pool() const
{
    return (m_bits & kInPool) ? cXmlNodePool::OfSlot(this) : nullptr;
}

void cXmlString::Exchange(cXmlString& other)
{
    // Copying through Assign leaves each side owning its text (or empty), counted by its own pool.
    if (Pool() != other.Pool())
    {
        // Ownership changes sides here, and with it the pool that counts it; a view must not leave its document.
        const std::string mine(view());
        *this = other;
        other = mine;
        return;
    }
    // Within one pool the number of owned texts is unchanged, so pointers and capacities are
    // simply swapped.
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    const uint32_t capacity = Capacity();
    m_bits = (m_bits & kInPool) | other.Capacity();
    other.m_bits = (other.m_bits & kInPool) | capacity;
}

std::string operator+(std::string left, const cXmlString& right)
{
    return left.append(right.view());
}

std::string operator+(const char* left, const cXmlString& right)
{
    return std::string(left).append(right.view());
}

std::string operator+(const cXmlString& left, std::string_view right)
{
    return std::string(left.view()).append(right);
}

std::string operator+(const cXmlString& left, const char* right)
{
    return std::string(left.view()).append(right);
}

std::string operator+(const cXmlString& left, char right)
{
    return std::string(left.view()) += right;
}
