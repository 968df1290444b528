/*
 * Parses a RIFF WAVE header and streams the PCM bytes after it. CreateWavFormatReader wraps the
 * stream from its current position in a sub-stream window. ReadWavLayout then finds the "fmt " and
 * "data" chunks through that window with FindWavChunk and ReadFormatChunk, and on success the
 * reader takes ownership of both the stream and the window. Read works on a cursor whose position
 * is a byte offset in the window: it stops each read at the end of the data chunk and rewinds when
 * the cursor loops. SetPosition turns a frame number into such an offset.
 */
#include "engine/sound/cWavFormatReader.h"

#include "engine/core/io/StreamBytes.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cSubStream.h"

#include <algorithm>

namespace {

// Bytes read per step of the chunk search.
constexpr uint32_t kFourCcBlock = 4096;
constexpr uint32_t kMaxFormatChunk = 16;
constexpr uint16_t kFormatPcm = 1;

// Packs four characters into the little-endian word a file holds for that id, so an id compares as
// one uint32_t.
uint32_t FourCc(const char id[4])
{
    return ReadU32LE(reinterpret_cast<const uint8_t*>(id));
}

// Seeks only to offsets that fit the stream's signed 32-bit Seek argument, and succeeds only when
// Seek reports landing exactly there; a negative offset or one past 2 GiB fails without seeking.
bool SeekTo(cStream& stream, int64_t offset)
{
    return offset >= 0 && offset <= INT32_MAX &&
           stream.Seek(static_cast<int32_t>(offset), cStream::ORIGIN_BEGIN) == static_cast<uint32_t>(offset);
}

// Finds a chunk by reading 4-byte words from `from` until one equals the id; its size follows the id and its
// data follows the size. Reads in blocks, so a file without the chunk costs a few reads, not one per word.
bool FindWavChunk(cStream& stream, uint32_t from, const char id[4], uint32_t& size, uint32_t& dataOffset)
{
    const uint32_t wanted = FourCc(id);
    uint8_t block[kFourCcBlock];
    uint32_t offset = from;
    while (SeekTo(stream, offset))
    {
        // Dropping the last 1 to 3 bytes keeps every compared word whole, and the next block
        // starts right after the last whole word: a read that returns 4094 bytes compares 1023
        // words, and the search continues at offset + 4092.
        const uint32_t got = stream.Read(block, kFourCcBlock) & ~3u;
        if (got == 0)
            return false;
        for (uint32_t at = 0; at < got; at += 4)
        {
            if (ReadU32LE(block + at) != wanted)
                continue;
            // The size word follows the id at +4 and the data at +8, so an id found at offset 12
            // gives data at 20.
            dataOffset = offset + at + 8;
            return SeekTo(stream, offset + at + 4) && StreamReadU32(stream, size);
        }
        offset += got;
    }
    return false;
}

bool ReadFormatChunk(cStream& stream, uint32_t riffDataOffset, sSoundFormat& format)
{
    uint32_t size = 0;
    uint32_t dataOffset = 0;
    if (!FindWavChunk(stream, riffDataOffset, "fmt ", size, dataOffset))
    {
        LOG_ERROR("WAV sound refused: no \"fmt \" chunk; the sound stays silent");
        return false;
    }
    if (size > kMaxFormatChunk)
    {
        LOG_ERROR("WAV sound refused: its \"fmt \" chunk has %u bytes, only chunks of up to 16 bytes are read; "
                  "the sound stays silent",
                  size);
        return false;
    }
    // The six fields make up the 16 bytes, read in file order; any short read refuses the sound.
    if (!SeekTo(stream, dataOffset) || !StreamReadU16(stream, format.formatTag) ||
        !StreamReadU16(stream, format.channels) || !StreamReadU32(stream, format.samplesPerSec) ||
        !StreamReadU32(stream, format.avgBytesPerSec) || !StreamReadU16(stream, format.blockAlign) ||
        !StreamReadU16(stream, format.bitsPerSample))
    {
        LOG_ERROR("WAV sound refused: its \"fmt \" chunk is cut short; the sound stays silent");
        return false;
    }
    // Cleared first, so a PCM format leaves here with no extra bytes, whatever the struct held
    // before.
    format.extraSize = 0;
    format.extra.clear();
    if (format.formatTag == kFormatPcm)
        return true;
    if (!StreamReadU16(stream, format.extraSize))
    {
        LOG_ERROR("WAV sound refused: format %u without its extra size; the sound stays silent", format.formatTag);
        return false;
    }
    // The extra bytes are kept as far as the file holds them.
    format.extra.resize(std::min<uint32_t>(format.extraSize, stream.BytesLeft()));
    // The second resize trims to what Read actually returned, and extraSize is set to match, so a
    // file cut inside its extra bytes keeps only the bytes present.
    format.extra.resize(stream.Read(format.extra.data(), static_cast<uint32_t>(format.extra.size())));
    format.extraSize = static_cast<uint16_t>(format.extra.size());
    return true;
}

} // namespace

bool ReadWavLayout(cStream& stream, sWavLayout& layout)
{
    uint32_t riff = 0;
    uint32_t riffSize = 0;
    uint32_t wave = 0;
    if (!SeekTo(stream, 0) || !StreamReadU32(stream, riff) || !StreamReadU32(stream, riffSize))
        return false;
    // The "WAVE" word sits 8 bytes in, after the id and size; both chunk searches start from this
    // offset.
    layout.riffDataOffset = stream.Tell();
    if (!StreamReadU32(stream, wave) || riff != FourCc("RIFF") || wave != FourCc("WAVE"))
        return false;
    // The format must pass both the chunk checks and IsPlayableSoundFormat before the data chunk
    // is looked for.
    if (!ReadFormatChunk(stream, layout.riffDataOffset, layout.format) || !IsPlayableSoundFormat(layout.format, "WAV"))
        return false;
    uint32_t size = 0;
    uint32_t dataOffset = 0;
    if (!FindWavChunk(stream, layout.riffDataOffset, "data", size, dataOffset))
    {
        LOG_WARNING("WAV sound without a \"data\" chunk on a 4-byte step: it plays as empty");
        layout.dataStart = 0;
        layout.dataSize = 0;
        return true;
    }
    layout.dataStart = dataOffset;
    // Bytes from the data offset to the stream's end, or 0 when the offset is at or past it. For
    // example, a 1000-byte stream with data at 44 and a claimed size of 2000 plays 956 bytes.
    const uint32_t present = stream.GetSize() > dataOffset ? stream.GetSize() - dataOffset : 0;
    if (size > present)
        LOG_WARNING("WAV sound: its \"data\" chunk claims %u bytes, %u are present; it plays those", size, present);
    layout.dataSize = std::min(size, present);
    return true;
}

// m_pWindow is declared after m_pSource, so the window is destroyed before the stream it views.
cWavFormatReader::cWavFormatReader(std::unique_ptr<cStream> source, std::unique_ptr<cSubStream> window,
                                   const sWavLayout& layout)
    : m_pSource(std::move(source)), m_pWindow(std::move(window)), m_dataSize(layout.dataSize)
{
    m_format = layout.format;
    m_dataStart = layout.dataStart;
}

cWavFormatReader::~cWavFormatReader() = default;

float cWavFormatReader::GetDuration() const
{
    // blockAlign is the byte size of one frame, so bytes per second is blockAlign times the rate:
    // 4 x 44100 = 176400, and 1764000 data bytes last 10 seconds. A zero rate or blockAlign gives
    // 0.
    const double bytesPerSecond = static_cast<double>(m_format.blockAlign) * m_format.samplesPerSec;
    return bytesPerSecond > 0.0 ? static_cast<float>(m_dataSize / bytesPerSecond) : 0.0f;
}

// Reads until count bytes are delivered, never past DataEnd. When nothing more comes, a looping
// cursor rewinds and tries again, and a one-shot cursor stops.
uint32_t cWavFormatReader::Read(cSoundCursor& cursor, void* buffer, uint32_t count)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t delivered = 0;
    int64_t consumed = 0;
    // A failed seek makes every read below count as 0, which ends or rewinds the sound as the end
    // of data does.
    bool seeked = SeekTo(*m_pWindow, cursor.position);
    // A rewind that is followed by no data again means there is nothing to loop over: stop instead of spinning.
    bool rewoundWithoutData = false;
    bool shortRead = false;
    while (count > 0)
    {
        // past is how far this request would run beyond the data end. For example, with position
        // 100, nothing consumed, count 64 and data ending at 140, past is 24 and want is 40.
        const int64_t past = cursor.position + consumed + count - DataEnd();
        const int64_t want = std::max<int64_t>(0, static_cast<int64_t>(count) - std::max<int64_t>(0, past));
        const uint32_t got = want > 0 && seeked ? m_pWindow->Read(out, static_cast<uint32_t>(want)) : 0;
        if (got == 0)
        {
            // Nothing arrived although bytes were wanted, so the source stopped short of the data
            // end; a want of 0 means only that the end was reached.
            shortRead = want > 0;
            if (!cursor.loop || rewoundWithoutData)
                break;
            // consumed restarts at 0 because the distance to DataEnd is measured again from the
            // rewound position.
            Rewind(cursor);
            seeked = SeekTo(*m_pWindow, cursor.position);
            consumed = 0;
            rewoundWithoutData = true;
            continue;
        }
        rewoundWithoutData = false;
        consumed += got;
        out += got;
        count -= got;
        delivered += got;
    }
    // The cursor takes the window's actual position, so it stays right even when a read returned
    // fewer bytes than asked.
    cursor.position = m_pWindow->Tell();
    // A source that stops delivering before the end (a file cut while playing) ends the sound as well.
    cursor.ended = !cursor.loop && (cursor.position >= DataEnd() || shortRead);
    return delivered;
}

void cWavFormatReader::SetPosition(cSoundCursor& cursor, int64_t frame)
{
    // A frame takes bits x channels / 8 bytes, so frame 1000 of 16-bit stereo lies 4000 bytes past
    // the data start. The division by 8 happens before the multiplication by channels.
    cursor.position = m_dataStart + (static_cast<int64_t>(m_format.bitsPerSample) * frame) / 8 * m_format.channels;
}

std::unique_ptr<cSoundFormatReader> CreateWavFormatReader(std::unique_ptr<cStream>& stream)
{
    // The window begins at the stream's current position, so a WAV file inside a larger stream is
    // read with offsets from its own start. Its length is the rest of the stream, or 0 when the
    // position is past the end.
    const uint32_t start = stream->Tell();
    auto window = std::make_unique<cSubStream>(*stream, start, stream->GetSize() - std::min(start, stream->GetSize()));
    sWavLayout layout;
    if (!ReadWavLayout(*window, layout))
    {
        // On refusal the stream goes back to where it was and the window is dropped.
        stream->Seek(static_cast<int32_t>(start), cStream::ORIGIN_BEGIN);
        return nullptr;
    }
    // Only here is the stream moved out of the caller's pointer; on the failure path the caller
    // keeps it.
    return std::make_unique<cWavFormatReader>(std::move(stream), std::move(window), layout);
}
