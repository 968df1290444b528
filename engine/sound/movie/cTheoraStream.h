#pragma once

#include <ogg/ogg.h>

#include <cstdint>
#include <memory>

struct sMovieSource;

// One logical stream of an Ogg movie file, demultiplexed by itself: each track decoder reads the whole file in
// chunks of its own (under the movie's read lock) and keeps only the pages of the stream whose first packet its
// codec accepts. Limits: files up to 4 GiB (32-bit stream offsets); pages of other streams are skipped; a packet
// gap inside the headers, or headers that end early, drop the track.
class cTheoraStream
{
public:
    static constexpr uint32_t kChunkSize = 8192;

    explicit cTheoraStream(std::shared_ptr<sMovieSource> source);
    virtual ~cTheoraStream();
    cTheoraStream(const cTheoraStream&) = delete;
    cTheoraStream& operator=(const cTheoraStream&) = delete;

    bool IsValid() const { return m_bValid; }
    int GetHeaderCount() const { return m_headers; }
    bool IsEndOfFile() const { return m_bEndOfFile; }
    // The file is read to its end and every whole page and packet of the track taken: nothing more will come.
    bool IsExhausted();

protected:
    // Hands one header packet to the codec: true when it accepts it.
    virtual bool AcceptHeader(ogg_packet& packet) = 0;

    // Reads the next chunk of the file into the sync layer; false at the end of the file (it then stays there).
    bool ReadChunk();
    // Puts every whole page the sync layer holds into the track's stream (pages of other streams are ignored);
    // returns how many pages were taken.
    int QueuePages();
    // Reads the three headers; true when all three were accepted.
    bool ReadHeaders();
    // The next packet of the track: 1 with a packet, 0 when more data is needed, negative for a gap.
    int NextPacket(ogg_packet& packet) { return ogg_stream_packetout(&m_stream, &packet); }

    bool m_bValid = true;

private:
    // The first step of the headers: BOS pages until one belongs to this codec, up to the first page of data.
    bool AdoptStream();
    bool ReadAllHeaders();
    // 1 accepted, 0 more data needed, negative on a gap in the stream.
    int ReadNextHeader();
    void ReportDamage();
    void ReportCutShort();

    std::shared_ptr<sMovieSource> m_pSource;
    int m_headers = 0;
    int64_t m_readPosition = 0;
    bool m_bEndOfFile = false;
    bool m_bAdopted = false;
    bool m_bDamageReported = false;
    bool m_bCutReported = false;
    ogg_sync_state m_sync;
    ogg_page m_page;
    ogg_stream_state m_stream;
};
