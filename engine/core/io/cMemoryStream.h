#pragma once

#include "engine/core/io/cStream.h"

#include <memory>

// A growable stream in memory. Growth is by half the capacity at a time, so many small writes cost amortized
// constant time per byte; the buffer grows through realloc, which moves a large block by remapping its pages
// rather than copying and touching them again.
class cMemoryStream : public cStream
{
public:
    cMemoryStream() = default;
    // A copy of the whole source, positioned at 0.
    explicit cMemoryStream(cStream& source);
    cMemoryStream(const cMemoryStream& other);
    cMemoryStream& operator=(const cMemoryStream& other);
    ~cMemoryStream() override = default;

    bool IsEof() const override { return m_position == m_size; }
    uint32_t GetSize() const override { return m_size; }
    bool SetSize(uint32_t size) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    uint32_t Seek(int32_t offset, int origin) override;
    // Grows and advances by the bytes the source actually delivered, never by the count asked.
    void WriteFromStream(cStream& source, uint32_t count) override;
    const uint8_t* BytesInMemory() const override { return m_buffer.get(); }
    // Reallocates to exactly `capacity` bytes, cutting size and position when they no longer fit.
    virtual bool SetCapacity(uint32_t capacity);

    uint32_t GetCapacity() const { return m_capacity; }
    const uint8_t* GetData() const { return m_buffer.get(); }
    // For filling the bytes below the size in place (after SetSize), without a copy through Write.
    uint8_t* GetData() { return m_buffer.get(); }

private:
    bool Reallocate(uint32_t capacity);

    uint32_t m_position = 0;
    struct sFree
    {
        void operator()(uint8_t* bytes) const;
    };

    std::unique_ptr<uint8_t[], sFree> m_buffer;
    uint32_t m_capacity = 0;
    uint32_t m_size = 0;
};
