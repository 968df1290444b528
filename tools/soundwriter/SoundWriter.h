#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writers of the two sound file kinds the game reads, independent of the game's own readers: tests build
// their fixtures with them and the content tool writes the game's sounds with them.

// Interleaved float samples in -1..1, with their layout.
struct sSampleBuffer
{
    int channels = 1;
    int rate = 44100;
    std::vector<float> samples;

    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// Little-endian field writers for hand-made files.
void AppendU16(std::string& out, uint16_t value);
void AppendU32(std::string& out, uint32_t value);

// One RIFF chunk: id, 32-bit size, the bytes and a pad byte when the size is odd. `declaredSize` overrides the
// size field (tests describe damaged files with it); negative keeps the real size.
std::string WavChunk(const char id[4], const std::string& bytes, int64_t declaredSize = -1);
// The bytes of a PCM "fmt " chunk; `extraSize` >= 0 appends that 16-bit field (an 18-byte chunk).
std::string WavFormatBytes(int channels, int rate, int bits, int formatTag = 1, int extraSize = -1);
// "RIFF", the size of everything after it, "WAVE" and the chunks in order.
std::string RiffWave(const std::vector<std::string>& chunks);

// Samples converted to 8-bit unsigned or 16-bit signed little-endian PCM (clamped).
std::string PcmBytes(const sSampleBuffer& sound, int bits);
// A plain WAV file: a 16-byte "fmt " chunk, then "data".
std::string WavFile(const sSampleBuffer& sound, int bits);

// An Ogg Vorbis file (libvorbisenc, variable bit rate at `quality` -0.1..1). The stream serial number is fixed,
// so the same samples always give the same bytes. Empty when the encoder refuses the layout.
std::string OggVorbisFile(const sSampleBuffer& sound, float quality = 0.4f);
