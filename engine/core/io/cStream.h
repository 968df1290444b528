#pragma once

#include <cstdint>
#include <vector>

// The engine's one byte-stream interface. Positions, sizes and counts are unsigned 32-bit.
class cStream
{
public:
    enum eOrigin
    {
        ORIGIN_BEGIN = 0,
        ORIGIN_CURRENT = 1,
        ORIGIN_END = 2,
    };

    // Count for WriteFromStream: the whole source, from its beginning.
    static constexpr uint32_t kWholeStream = 0xFFFFFFFF;
    // What Seek returns when the move failed.
    static constexpr uint32_t kInvalidPosition = 0xFFFFFFFF;
    // Largest buffer a stream-to-stream copy allocates.
    static constexpr uint32_t kCopyChunk = 1048576;

    cStream() = default;
    cStream(const cStream&) = default;
    cStream& operator=(const cStream&) = default;
    virtual ~cStream() = default;

    virtual bool IsEof() const;
    virtual uint32_t GetSize() const = 0;
    // Offset of this stream's first byte inside the stream that encloses it.
    virtual uint32_t GetOffset() const;
    virtual bool SetSize(uint32_t size) = 0;
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    virtual uint32_t Write(const void* buffer, uint32_t count) = 0;
    virtual uint32_t Seek(int32_t offset, int origin) = 0;
    virtual void WriteFromStream(cStream& source, uint32_t count);
    // All GetSize() bytes of the stream, from its beginning, where they already lie in memory; null otherwise.
    // Readers that take a whole stream at once (unpacking an archive entry) use them in place, without a copy.
    virtual const uint8_t* BytesInMemory() const { return nullptr; }

    // The whole stream from its beginning; holds only the bytes the read delivered.
    std::vector<uint8_t> ReadAll();
    uint32_t Tell() { return Seek(0, ORIGIN_CURRENT); }
    // Bytes between the position and the end; every length or count read from the stream is bounded by it.
    uint32_t BytesLeft();

protected:
    // The position after a seek in a stream of `size` bytes: any other origin keeps it, and the result is
    // clamped to 0..size.
    static uint32_t SeekWithin(uint32_t position, uint32_t size, int32_t offset, int origin);
};
