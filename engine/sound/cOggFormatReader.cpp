/*
 * Adapts libvorbisfile to the engine's streams and cursors. The callbacks route the decoder's
 * reads, seeks and tells to a cStream. Create opens the decoder and checks the headers, and Read
 * moves the one shared decoder to each caller's cursor before decoding. Every later link of a
 * chained file must match the format taken at open. Create must succeed before any other call,
 * since it opens the decoder and keeps the stream alive for the callbacks.
 */
#include "engine/sound/cOggFormatReader.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// Arguments of ov_read: little-endian, 2-byte words and signed samples, which give the 16-bit PCM
// that the format announces.
constexpr int kLittleEndian = 0;
constexpr int kWordBytes = 2;
constexpr int kSigned = 1;

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source)
{
    if (size == 0)
        return 0;
    // The item count is capped so that size times count cannot overflow, and the byte total fits
    // the stream's 32-bit read length. The result counts whole items only: 10 bytes read with size
    // 4 report 2.
    const size_t bytes = std::min<size_t>(size * std::min<size_t>(count, UINT32_MAX / size), UINT32_MAX);
    return static_cast<cStream*>(source)->Read(buffer, static_cast<uint32_t>(bytes)) / size;
}

// 0 on success, -1 when the target lies outside the stream (the stream would clamp it silently).
int SeekCallback(void* source, ogg_int64_t offset, int whence)
{
    auto* stream = static_cast<cStream*>(source);
    // SEEK_END counts from the size: an offset of -100 on a 5000-byte stream targets 4900.
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? stream->Tell() : stream->GetSize();
    const int64_t target = base + offset;
    if (target < 0 || target > stream->GetSize() || target > INT32_MAX)
        return -1;
    // Success only when the stream reports landing exactly on the target.
    return stream->Seek(static_cast<int32_t>(target), cStream::ORIGIN_BEGIN) == target ? 0 : -1;
}

// The reader deletes its stream itself.
int CloseCallback(void*)
{
    return 0;
}

long TellCallback(void* source)
{
    return static_cast<long>(static_cast<cStream*>(source)->Tell());
}

const ov_callbacks kCallbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};

} // namespace

cOggFormatReader::cOggFormatReader() : m_pFile(std::make_unique<OggVorbis_File>()) {}

cOggFormatReader::~cOggFormatReader()
{
    if (m_bOpen)
        ov_clear(m_pFile.get());
}

bool cOggFormatReader::Open(cStream& stream)
{
    // No initial bytes are passed, so the decoder reads everything through the callbacks; these
    // hold the stream's address for the life of the decoder.
    const int result = ov_open_callbacks(&stream, m_pFile.get(), nullptr, 0, kCallbacks);
    if (result < 0)
    {
        // Other kinds of file are tried next; only a damaged Ogg Vorbis file deserves a line.
        if (result != OV_ENOTVORBIS)
            LOG_INFO("Ogg Vorbis sound refused: the decoder reports %d at its headers", result);
        return false;
    }
    // Set before the checks below, so that a refused file is still cleared by the destructor.
    m_bOpen = true;
    const vorbis_info* info = ov_info(m_pFile.get(), -1);
    m_format.formatTag = 1;
    // Out-of-range values become ones that IsPlayableSoundFormat refuses: a negative channel count
    // or rate gives 0.
    m_format.channels = static_cast<uint16_t>(std::clamp(info->channels, 0, 0xFFFF));
    m_format.samplesPerSec = info->rate > 0 ? static_cast<uint32_t>(info->rate) : 0;
    m_format.bitsPerSample = 16;
    // Two bytes per sample: stereo gives a block of 4 and, at 44100 Hz, 176400 bytes per second.
    m_format.blockAlign = static_cast<uint16_t>(m_format.channels * 2);
    m_format.avgBytesPerSec = m_format.blockAlign * m_format.samplesPerSec;
    // The format record's extra size field of this kind; no extra bytes follow it.
    m_format.extraSize = 18;
    // The position unit is the frame, so the data starts at frame 0.
    m_dataStart = 0;
    if (!IsPlayableSoundFormat(m_format, "Ogg Vorbis"))
        return false;
    // Each link after the first is compared with the info read above.
    for (long link = 1; link < ov_streams(m_pFile.get()); ++link)
    {
        const vorbis_info* other = ov_info(m_pFile.get(), static_cast<int>(link));
        if (other->channels != info->channels || other->rate != info->rate)
        {
            LOG_ERROR("Ogg Vorbis sound refused: link %ld changes the layout to %d channels at %ld Hz; the sound "
                      "stays silent",
                      link, other->channels, other->rate);
            return false;
        }
    }
    return true;
}

std::unique_ptr<cSoundFormatReader> cOggFormatReader::Create(std::unique_ptr<cStream>& stream)
{
    // Remembered so that a refusal leaves the stream where the caller found it.
    const uint32_t start = stream->Tell();
    std::unique_ptr<cOggFormatReader> reader(new cOggFormatReader());
    if (!reader->Open(*stream))
    {
        // The decoder is cleared before the stream is repositioned, so the seek is the last thing
        // done to the stream.
        reader.reset();
        stream->Seek(static_cast<int32_t>(start), cStream::ORIGIN_BEGIN);
        return nullptr;
    }
    // Moving the pointer leaves the caller's unique_ptr null, which tells the registry the stream
    // was taken; the object itself stays where the callbacks point.
    reader->m_pSource = std::move(stream);
    return reader;
}

float cOggFormatReader::GetDuration() const
{
    const double seconds = ov_time_total(m_pFile.get(), -1);
    // Negative results are the library's error codes; they read as 0 seconds.
    return seconds > 0.0 ? static_cast<float>(seconds) : 0.0f;
}

uint32_t cOggFormatReader::GetDataSize() const
{
    const ogg_int64_t frames = ov_pcm_total(m_pFile.get(), -1);
    if (frames <= 0)
        return 0;
    // Frames times bytes per frame, capped to 32 bits: 26,460,000 stereo frames give 105,840,000
    // bytes.
    return static_cast<uint32_t>(std::min<ogg_int64_t>(frames * m_format.blockAlign, UINT32_MAX));
}

uint32_t cOggFormatReader::Read(cSoundCursor& cursor, void* buffer, uint32_t count)
{
    std::lock_guard<std::mutex> lock(m_lock);
    OggVorbis_File* file = m_pFile.get();
    // Seeking costs a page search and a partial decode; a decoder already at the cursor (one voice reading on)
    // skips it.
    if (ov_pcm_tell(file) != cursor.position)
    {
        const int result = ov_pcm_seek(file, cursor.position);
        if (result != 0)
            LOG_ERROR("ogg seek error %d; ", result);
    }
    auto* out = static_cast<char*>(buffer);
    uint32_t delivered = 0;
    bool rewoundWithoutData = false;
    while (count > 0)
    {
        int bitstream = 0;
        // A cursor already at its end reads as empty without decoding, so only a looping cursor
        // goes on, through the rewind below. Negative results, which are decoder errors, are
        // treated like the end.
        const long got = cursor.ended ? 0
                                      : ov_read(file, out, static_cast<int>(std::min<uint32_t>(count, INT_MAX)),
                                                kLittleEndian, kWordBytes, kSigned, &bitstream);
        if (got <= 0)
        {
            // A loop over data that yields nothing even from its start would never finish.
            if (!cursor.loop || rewoundWithoutData)
            {
                cursor.ended = true;
                break;
            }
            // Rewind sets the cursor to frame 0 and clears ended. The decoder is sought there
            // directly because the position check at the top of Read does not run again.
            Rewind(cursor);
            ov_pcm_seek(file, cursor.position);
            rewoundWithoutData = true;
            continue;
        }
        rewoundWithoutData = false;
        out += got;
        count -= static_cast<uint32_t>(got);
        delivered += static_cast<uint32_t>(got);
    }
    // The cursor takes the decoder's frame position, which also reflects any rewind made during
    // this call.
    cursor.position = ov_pcm_tell(file);
    return delivered;
}

// Free-function form of Create, matching the registry's creator signature.
std::unique_ptr<cSoundFormatReader> CreateOggFormatReader(std::unique_ptr<cStream>& stream)
{
    return cOggFormatReader::Create(stream);
}
