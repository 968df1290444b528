/*
 * Demultiplexes one logical Ogg stream by reading the file in kChunkSize chunks at its own saved
 * offset, under the source's read lock, so several tracks can share one cStream. AdoptStream scans
 * the BOS pages and tries the first packet of each in a temporary stream state through the
 * subclass's AcceptHeader; ReadAllHeaders then pulls header packets two and three, reading pages
 * and chunks as needed. After that, subclasses pull packets with NextPacket and refill with
 * ReadChunk and QueuePages. IsExhausted tells when the end of the file was read and no page or
 * packet of the track remains. Damage and a truncated last page are each logged once.
 */
#include "engine/sound/movie/cTheoraStream.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cStream.h"
#include "engine/sound/movie/MovieSource.h"

#include <climits>
#include <cstring>
#include <mutex>

cTheoraStream::cTheoraStream(std::shared_ptr<sMovieSource> source) : m_pSource(std::move(source))
{
    ogg_sync_init(&m_sync);
    // The stream state stays zeroed until a stream is adopted; the destructor clears it only then.
    std::memset(&m_page, 0, sizeof(m_page));
    std::memset(&m_stream, 0, sizeof(m_stream));
}

cTheoraStream::~cTheoraStream()
{
    if (m_bAdopted)
        ogg_stream_clear(&m_stream);
    ogg_sync_clear(&m_sync);
}

bool cTheoraStream::ReadChunk()
{
    if (m_bEndOfFile)
        return false;
    char* buffer = ogg_sync_buffer(&m_sync, kChunkSize);
    uint32_t read = 0;
    // Reading needs a source with a stream and an offset that fits the 32-bit Seek; otherwise read
    // stays 0 and the file counts as ended.
    if (buffer && m_pSource && m_pSource->stream && m_readPosition <= INT32_MAX)
    {
        std::lock_guard<std::mutex> lock(m_pSource->readLock);
        cStream& stream = *m_pSource->stream;
        // Seeks to this track's own offset each time because other tracks move the shared stream;
        // if the seek lands elsewhere, nothing is read.
        if (stream.Seek(static_cast<int32_t>(m_readPosition), cStream::ORIGIN_BEGIN) == m_readPosition)
            read = stream.Read(buffer, kChunkSize);
        // The next chunk starts wherever the stream stands after this read.
        m_readPosition = stream.Tell();
    }
    // Called even for 0 bytes, to close the buffer taken from ogg_sync_buffer.
    ogg_sync_wrote(&m_sync, static_cast<long>(read));
    // A read of zero bytes ends the file for good: ReadChunk returns at once from then on.
    m_bEndOfFile = read == 0;
    return !m_bEndOfFile;
}

bool cTheoraStream::IsExhausted()
{
    // Not exhausted before the end of the file, nor when queueing finds more pages, nor while the
    // adopted stream holds a whole packet (packetpeek returns 1).
    if (!m_bEndOfFile || QueuePages() > 0 || (m_bAdopted && ogg_stream_packetpeek(&m_stream, nullptr) == 1))
        return false;
    ReportCutShort();
    return true;
}

void cTheoraStream::ReportCutShort()
{
    // Whole pages are all taken by now: what is left is the start of a page the file does not finish.
    if (m_bCutReported || m_sync.fill <= m_sync.returned)
        return;
    m_bCutReported = true;
    LOG_ERROR("Movie file ends inside an Ogg page (%d bytes of it); the movie ends there",
              m_sync.fill - m_sync.returned);
}

void cTheoraStream::ReportDamage()
{
    // Once per track: a damaged file would otherwise log at every page.
    if (m_bDamageReported)
        return;
    m_bDamageReported = true;
    LOG_ERROR("Movie file is damaged near byte %lld: bytes skipped to the next whole Ogg page",
              static_cast<long long>(m_readPosition));
}

int cTheoraStream::QueuePages()
{
    int pages = 0;
    int result;
    // ogg_sync_pageout gives 1 for a page, 0 when it needs more bytes and a negative value when it
    // skipped bytes to find the next page.
    while ((result = ogg_sync_pageout(&m_sync, &m_page)) != 0)
    {
        // A page of another stream is refused by the stream state.
        if (result < 0)
            ReportDamage();
        else if (m_bAdopted && ogg_stream_pagein(&m_stream, &m_page) == 0)
            ++pages;
    }
    return pages;
}

bool cTheoraStream::AdoptStream()
{
    // Chunks are read until the first data page or the end of the file.
    while (ReadChunk())
    {
        int result;
        while ((result = ogg_sync_pageout(&m_sync, &m_page)) != 0)
        {
            if (result < 0)
            {
                ReportDamage();
                continue;
            }
            if (!ogg_page_bos(&m_page))
            {
                // The first page of data: every stream of the file has begun.
                if (!m_bAdopted)
                    return false;
                // The first data page may belong to this track, so it goes into the stream state;
                // a page of another stream is refused there.
                ogg_stream_pagein(&m_stream, &m_page);
                return true;
            }
            ogg_stream_state test;
            ogg_stream_init(&test, ogg_page_serialno(&m_page));
            ogg_packet packet;
            // Only the first stream whose first packet the codec accepts is adopted; once
            // m_headers is 1, each later BOS page is skipped by the short-circuit and its trial
            // state is cleared.
            const bool mine = m_headers == 0 && ogg_stream_pagein(&test, &m_page) == 0 &&
                              ogg_stream_packetout(&test, &packet) == 1 && AcceptHeader(packet);
            if (!mine)
            {
                ogg_stream_clear(&test);
                continue;
            }
            // The stream state owns its buffers; it moves into the track as it is.
            m_stream = test;
            m_bAdopted = true;
            m_headers = 1;
        }
    }
    // The file ended before any data page; true only if a stream was adopted from its BOS pages.
    return m_bAdopted;
}

int cTheoraStream::ReadNextHeader()
{
    ogg_packet packet;
    const int result = NextPacket(packet);
    if (result <= 0)
        return result;
    // A header packet the codec refuses returns 0, the same value as more data needed.
    return AcceptHeader(packet) ? 1 : 0;
}

bool cTheoraStream::ReadHeaders()
{
    const bool read = ReadAllHeaders();
    // Headers cut off by the end of the file are logged as a truncated page when bytes of one
    // remain.
    if (!read && m_bEndOfFile)
        ReportCutShort();
    return read;
}

bool cTheoraStream::ReadAllHeaders()
{
    if (!AdoptStream())
        return false;
    // m_headers is 1 after AdoptStream, since the first header was accepted there.
    while (m_headers >= 1 && m_headers < 3)
    {
        int result;
        while (m_headers < 3 && (result = ReadNextHeader()) != 0)
        {
            if (result < 0)
                return false;
            ++m_headers;
        }
        if (m_headers == 3)
            break;
        // When the stream state holds no packet, one more page is taken from the sync layer; a
        // negative result (damage) is passed over and the loop tries again.
        const int page = ogg_sync_pageout(&m_sync, &m_page);
        if (page > 0)
            ogg_stream_pagein(&m_stream, &m_page);
        else if (page == 0 && !ReadChunk())
            return false;
    }
    return m_headers == 3;
}
