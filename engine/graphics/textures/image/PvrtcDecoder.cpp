#include "engine/graphics/textures/image/PvrtcDecoder.h"

#include "engine/core/geometry/GeometryMath.h"
#include "engine/core/io/StreamBytes.h"
#include "engine/graphics/textures/image/ImageBytes.h"
#include "engine/graphics/textures/image/ImageFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kBlockHeight = 4;
constexpr int kWeights[4] = {0, 3, 5, 8};
constexpr int kPunchThroughWeights[4] = {0, 4, 4, 8};

int BlockWidth(bool twoBit)
{
    return twoBit ? 8 : 4;
}

uint32_t BlocksAcross(uint32_t width, bool twoBit)
{
    return std::max(2u, width / uint32_t(BlockWidth(twoBit)));
}

uint32_t BlocksDown(uint32_t height)
{
    return std::max(2u, height / uint32_t(kBlockHeight));
}

// Block (bx, by) in Morton order: bits of by at even positions and of bx at odd ones, as far as the smaller block
// count reaches; the rest of the coordinate along the larger dimension goes above them.
uint32_t TwiddledBlockIndex(uint32_t bx, uint32_t by, uint32_t blocksX, uint32_t blocksY)
{
    const uint32_t smaller = std::min(blocksX, blocksY);
    uint32_t index = 0;
    uint32_t bits = 0;
    for (uint32_t bit = 1; bit < smaller; bit <<= 1, ++bits)
    {
        if (by & bit)
            index |= 1u << (2 * bits);
        if (bx & bit)
            index |= 1u << (2 * bits + 1);
    }
    const uint32_t rest = (blocksX > blocksY ? bx : by) >> bits;
    return index | (rest << (2 * bits));
}

// Red, green and blue with 5 bits, alpha with 4.
struct sColour
{
    int r, g, b, a;
};

int Expand4To5(int v)
{
    return (v << 1) | (v >> 3);
}

// Colour A stores one bit less of blue than colour B: its lowest bit is the block's modulation mode.
sColour UnpackColour(uint32_t c, bool colourA)
{
    if (c & 0x8000)
    {
        const int blue = colourA ? int((c & 0x1e) | ((c >> 4) & 1)) : int(c & 0x1f);
        return {int((c >> 10) & 0x1f), int((c >> 5) & 0x1f), blue, 15};
    }
    int blue;
    if (colourA)
    {
        const int b3 = int((c >> 1) & 7);
        blue = (b3 << 2) | (b3 >> 1);
    }
    else
        blue = Expand4To5(int(c & 0xf));
    return {Expand4To5(int((c >> 8) & 0xf)), Expand4To5(int((c >> 4) & 0xf)), blue, int((c >> 12) & 7) << 1};
}

// The mode is a template argument so that block sizes are constants and the per-pixel work has no branches on it.
template <bool kTwoBit>
class cPvrtcDecoder
{
public:
    cPvrtcDecoder(const uint8_t* data, uint32_t width, uint32_t height, bool wrap)
        : m_data(data), m_width(int(width)), m_height(int(height)), m_wrap(wrap),
          m_blocksX(int(BlocksAcross(width, kTwoBit))),
          m_blocksY(int(BlocksDown(height)))
    {
    }

    void Decode(uint8_t* out)
    {
        const int half = kBlockWidth / 2;
        std::vector<int> blockColumns(static_cast<size_t>(m_width));
        for (int x = 0; x < m_width; ++x)
            blockColumns[size_t(x)] = Position(x - half, m_width) / kBlockWidth;
        for (int y = 0; y < m_height; ++y)
        {
            const int by = Position(y - 2, m_height) / kBlockHeight;
            for (int x = 0; x < m_width; ++x)
            {
                const int bx = blockColumns[size_t(x)];
                if (bx != m_cachedX || by != m_cachedY)
                    UnpackNeighbourhood(bx, by);
                DecodePixel(x, y, out + (size_t(y) * size_t(m_width) + size_t(x)) * 4);
            }
        }
    }

private:
    int Position(int v, int size) const
    {
        if (m_wrap)
            return ((v % size) + size) % size;
        return std::clamp(v, 0, size - 1);
    }

    int NextBlock(int b, int count) const
    {
        return m_wrap ? (b + 1) % count : std::min(b + 1, count - 1);
    }

    // P, Q, R and S: the blocks at (bx, by), (bx + 1, by), (bx, by + 1) and (bx + 1, by + 1). One step to the right
    // along a row makes the old Q and S the new P and R, so only the new right-hand pair is read.
    void UnpackNeighbourhood(int bx, int by)
    {
        const bool stepRight = by == m_cachedY && m_cachedX >= 0 && bx == NextBlock(m_cachedX, m_blocksX);
        m_cachedX = bx;
        m_cachedY = by;
        const int nx = NextBlock(bx, m_blocksX);
        const int ny = NextBlock(by, m_blocksY);
        if (stepRight)
            ShiftLeftPairIn();
        else
        {
            UnpackBlock(0, bx, by);
            UnpackBlock(2, bx, ny);
        }
        UnpackBlock(1, nx, by);
        UnpackBlock(3, nx, ny);
    }

    void ShiftLeftPairIn()
    {
        for (auto& colour : m_channels)
            for (auto& channel : colour)
            {
                channel[0] = channel[1];
                channel[2] = channel[3];
            }
        for (int row = 0; row < 2 * kBlockHeight; ++row)
        {
            std::memcpy(m_values[row], m_values[row] + kBlockWidth, kBlockWidth);
            std::memcpy(m_modes[row], m_modes[row] + kBlockWidth, kBlockWidth);
        }
    }

    // Block `which` of the neighbourhood (0 P, 1 Q, 2 R, 3 S) from the block at (bx, by).
    void UnpackBlock(int which, int bx, int by)
    {
        const uint8_t* block = m_data + size_t(TwiddledBlockIndex(uint32_t(bx), uint32_t(by), uint32_t(m_blocksX),
                                                                  uint32_t(m_blocksY))) * 8;
        const uint32_t modulation = ReadU32LE(block);
        const uint32_t colours = ReadU32LE(block + 4);
        StoreChannels(UnpackColour(colours & 0xfffe, true), 0, which);
        StoreChannels(UnpackColour(colours >> 16, false), 1, which);
        UnpackModulation(modulation, colours & 1, (which / 2) * kBlockHeight, (which % 2) * kBlockWidth);
    }

    void StoreChannels(const sColour& colour, int which, int block)
    {
        m_channels[which][0][block] = colour.r;
        m_channels[which][1][block] = colour.g;
        m_channels[which][2][block] = colour.b;
        m_channels[which][3][block] = colour.a;
    }

    // One loop per layout, so that the per-entry work has no branches on the mode.
    void UnpackModulation(uint32_t bits, uint32_t modeBit, int row0, int col0)
    {
        for (int y = 0; y < kBlockHeight; ++y)
        {
            uint8_t* values = &m_values[row0 + y][col0];
            std::memset(&m_modes[row0 + y][col0], int(modeBit), size_t(kBlockWidth));
            if (!kTwoBit)
                for (int x = 0; x < 4; ++x)
                    values[x] = uint8_t((bits >> (8 * y + 2 * x)) & 3);
            else if (!modeBit)
                for (int x = 0; x < 8; ++x)
                    values[x] = uint8_t(((bits >> (8 * y + x)) & 1) * 3);
            else
                // Two-bit values only where (x + y) is even: four per row, eight bits per row.
                for (int x = 0; x < 8; ++x)
                    values[x] = ((x + y) & 1) ? 0 : uint8_t((bits >> (8 * y + 2 * (x / 2))) & 3);
        }
    }

    int Weight(int x, int y, int r, int c, bool* punchThrough) const
    {
        const uint8_t value = m_values[r][c];
        if (!m_modes[r][c])
            return kWeights[value];
        if (!kTwoBit)
        {
            *punchThrough = value == 2;
            return kPunchThroughWeights[value];
        }
        if (((x + y) & 1) == 0)
            return kWeights[value];
        const int sum = kWeights[m_values[r - 1][c]] + kWeights[m_values[r + 1][c]] + kWeights[m_values[r][c - 1]] +
                        kWeights[m_values[r][c + 1]];
        return (sum + 2) / 4;
    }

    // One channel bilinearly over the four blocks' values at offset (u, v) from P's centre.
    int Interpolate(const int (&values)[4], int u, int v) const
    {
        const int w = kTwoBit ? 8 : 4;
        const int top = values[0] * w + u * (values[1] - values[0]);
        const int bottom = values[2] * w + u * (values[3] - values[2]);
        return top * 4 + v * (bottom - top);
    }

    // Colour A (which 0) or B (1) at offset (u, v), each channel widened to 8 bits.
    void InterpolateColour(int which, int u, int v, int (&out)[4]) const
    {
        const int colourShift = kTwoBit ? 2 : 1;
        const int alphaShift = kTwoBit ? 1 : 0;
        for (int i = 0; i < 3; ++i)
        {
            out[i] = Interpolate(m_channels[which][i], u, v) >> colourShift;
            out[i] += out[i] >> 5;
        }
        out[3] = Interpolate(m_channels[which][3], u, v) >> alphaShift;
        out[3] += out[3] >> 4;
    }

    void DecodePixel(int x, int y, uint8_t* texel) const
    {
        const int half = kBlockWidth / 2;
        const int c = (x % kBlockWidth) | ((~x & half) << 1);
        const int r = (y % kBlockHeight) | ((~y & 2) << 1);
        int a[4];
        int b[4];
        InterpolateColour(0, c - half, r - 2, a);
        InterpolateColour(1, c - half, r - 2, b);
        bool punchThrough = false;
        const int weight = Weight(x, y, r, c, &punchThrough);
        for (int i = 0; i < 4; ++i)
            texel[i] = uint8_t((a[i] * 8 + weight * (b[i] - a[i])) >> 3);
        if (punchThrough)
            texel[3] = 0;
    }

    static constexpr int kBlockWidth = kTwoBit ? 8 : 4;

    const uint8_t* m_data;
    int m_width, m_height;
    bool m_wrap;
    int m_blocksX, m_blocksY;
    int m_cachedX = -1, m_cachedY = -1;
    // Colours A and B of the blocks P, Q, R, S, by channel: [A or B][red, green, blue, alpha][block].
    int m_channels[2][4][4] = {};
    // The modulation of the 2 x 2 neighbourhood: P at the top left, Q right of it, R below, S diagonal.
    uint8_t m_values[8][16] = {};
    uint8_t m_modes[8][16] = {};
};

} // namespace

size_t PvrtcDataSize(uint32_t width, uint32_t height, bool twoBit)
{
    return size_t(BlocksAcross(width, twoBit)) * BlocksDown(height) * 8;
}

bool DecompressPvrtc(const uint8_t* data, size_t size, bool twoBit, uint32_t width, uint32_t height, bool wrap,
                     uint8_t* out)
{
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    if (!data || size < PvrtcDataSize(width, height, twoBit))
        return false;
    if (twoBit)
        cPvrtcDecoder<true>(data, width, height, wrap).Decode(out);
    else
        cPvrtcDecoder<false>(data, width, height, wrap).Decode(out);
    return true;
}
