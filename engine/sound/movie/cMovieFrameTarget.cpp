/*
 * Converts a decoded Y'CbCr movie picture into the A8R8G8B8 pixels of a texture. Write checks that
 * the chroma planes map onto the luma plane, then locks the texture, which stays locked until
 * Unlock, SetTexture or destruction. It converts row by row with the shared colour tables: chroma
 * terms are computed once per chroma row and reused for each luma row that maps to it, and a
 * column map built per picture gives each luma column its chroma sample. The alpha mode writes
 * only the alpha byte, from luma; the other modes write colour, and only MODE_COLOUR also sets
 * alpha to 255.
 */
#include "engine/sound/movie/cMovieFrameTarget.h"

#include "engine/core/cLogger.h"
#include "engine/graphics/textures/TextureFormats.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/sound/movie/MovieColourTables.h"

#include <algorithm>
#include <cstring>

namespace {

// The ratio of luma to chroma samples along one side (1, 2, ...), or 0 when the planes do not fit together.
int32_t Subsampling(int32_t luma, int32_t chroma)
{
    // Luma 640 with chroma 320 gives 2, and chroma wider than luma gives 0. The division is
    // integer, so 640 with 300 also gives 2; the column map in Write stops at the chroma plane's
    // edge.
    if (luma <= 0 || chroma <= 0 || chroma > luma)
        return 0;
    return luma / chroma;
}

const uint8_t* RowOf(const sMoviePlane& plane, int32_t row)
{
    // The product is taken in intptr_t so that a large row times stride does not overflow a 32-bit
    // int.
    return plane.data + static_cast<intptr_t>(row) * plane.stride;
}

// The chroma part of red, green and blue for each sample of one chroma row: computed once per chroma row, it
// serves every luma pixel the sample covers (four of them in 4:2:0).
void ComputeChromaTerms(const sMovieColourTables& t, const uint8_t* u, const uint8_t* v, int32_t count,
                        int32_t* terms)
{
    for (int32_t i = 0; i < count; ++i, terms += 3)
    {
        terms[0] = t.blueFromU[u[i]];
        // Green subtracts both chroma terms, because the tables hold the positive weights.
        terms[1] = -t.greenFromV[v[i]] - t.greenFromU[u[i]];
        terms[2] = t.redFromV[v[i]];
    }
}

// Pixels are A8R8G8B8 in memory order: blue, green, red, alpha.
void WriteColourRow(const sMovieColourTables& t, const uint8_t* y, const int32_t* terms, const int32_t* chromaColumn,
                    int32_t width, uint8_t* out, bool opaque)
{
    for (int32_t c = 0; c < width; ++c, out += 4)
    {
        const int32_t luma = t.luma[y[c]];
        // Each pixel adds to its luma term the chroma triple that the column map picks for its
        // column, then clamps.
        const int32_t* term = terms + 3 * chromaColumn[c];
        const uint8_t blue = t.Clamp(luma + term[0]);
        const uint8_t green = t.Clamp(luma + term[1]);
        const uint8_t red = t.Clamp(luma + term[2]);
        if (opaque)
        {
            // One little-endian store of 0xAARRGGBB.
            const uint32_t pixel = 0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
            std::memcpy(out, &pixel, sizeof(pixel));
            continue;
        }
        // Without opaque, out[3] is left as it was, so an alpha byte already in the texture
        // survives.
        out[0] = blue;
        out[1] = green;
        out[2] = red;
    }
}

void WriteAlphaRow(const uint8_t* y, int32_t width, uint8_t* out)
{
    for (int32_t c = 0; c < width; ++c, out += 4)
        out[3] = static_cast<uint8_t>(std::clamp(255 * (y[c] - 16) / 219, 0, 255));
}

} // namespace

cMovieFrameTarget::~cMovieFrameTarget()
{
    // A texture still locked is unlocked on destruction.
    Unlock();
}

void cMovieFrameTarget::SetTexture(cDirectXTexture* texture)
{
    // The old texture is unlocked before it is replaced, because Unlock acts on the texture the
    // target holds.
    Unlock();
    m_pTexture = texture;
}

bool cMovieFrameTarget::Lock()
{
    // Locking again while locked returns true without touching the texture, so Write can call Lock
    // for every picture.
    if (m_bLocked)
        return true;
    // Only A8R8G8B8 textures are written; any other format fails the lock.
    if (!m_pTexture || m_pTexture->GetLevelFormat() != EngineFormatToD3DFormat(ENGINE_FORMAT_A8R8G8B8))
        return false;
    uint32_t height = 0;
    m_pBits = static_cast<uint8_t*>(m_pTexture->Lock(&m_pitch, &height));
    if (!m_pBits)
        return false;
    // The width is limited to what one pitch holds at 4 bytes a pixel, so a row never runs past
    // the locked pitch.
    m_width = std::min(m_pTexture->GetWidth(), m_pitch / 4);
    m_height = height;
    m_bLocked = true;
    return true;
}

void cMovieFrameTarget::Unlock()
{
    if (!m_bLocked)
        return;
    m_pTexture->Unlock();
    m_bLocked = false;
    m_pBits = nullptr;
}

bool cMovieFrameTarget::Write(const sMoviePicture& picture)
{
    const sMoviePlane& y = picture.y;
    const int32_t xStep = Subsampling(y.width, std::min(picture.u.width, picture.v.width));
    const int32_t yStep = Subsampling(y.height, std::min(picture.u.height, picture.v.height));
    // Missing planes, or chroma wider or taller than luma, refuse the picture before the texture
    // is locked.
    if (!y.data || !picture.u.data || !picture.v.data || xStep == 0 || yStep == 0)
    {
        LOG_ERROR("Movie picture refused: planes of %dx%d and %dx%d do not fit together", y.width, y.height,
                  picture.u.width, picture.u.height);
        return false;
    }
    if (!Lock())
        return false;
    // Only the overlap of picture and texture is written, and the rest of the texture keeps its
    // old pixels.
    const int32_t width = std::min<int32_t>(y.width, static_cast<int32_t>(m_width));
    const int32_t height = std::min<int32_t>(y.height, static_cast<int32_t>(m_height));
    // The chroma sample of each luma column, never past the chroma plane's last column.
    const int32_t lastColumn = std::min(picture.u.width, picture.v.width) - 1;
    // The same limit for rows: the chroma row of a luma row never passes the last row of the
    // shorter chroma plane.
    const int32_t lastRow = std::min(picture.u.height, picture.v.height) - 1;
    m_chromaColumn.resize(static_cast<size_t>(width));
    for (int32_t c = 0; c < width; ++c)
        m_chromaColumn[static_cast<size_t>(c)] = std::min(c / xStep, lastColumn);
    // One triple of terms (blue, green, red) per chroma column.
    m_chromaTerms.resize(3 * static_cast<size_t>(lastColumn + 1));
    const sMovieColourTables& tables = GetMovieColourTables();
    // -1 forces the terms to be computed for the first row.
    int32_t termsRow = -1;
    for (int32_t r = 0; r < height; ++r)
    {
        uint8_t* out = m_pBits + static_cast<size_t>(r) * m_pitch;
        // The alpha mode reads only the luma plane and skips all chroma work.
        if (m_mode == MODE_ALPHA_OF_PAIR)
        {
            WriteAlphaRow(RowOf(y, r), width, out);
            continue;
        }
        const int32_t chromaRow = std::min(r / yStep, lastRow);
        // In 4:2:0, rows 0 and 1 share chroma row 0, so the terms are computed only on every
        // second row.
        if (chromaRow != termsRow)
        {
            ComputeChromaTerms(tables, RowOf(picture.u, chromaRow), RowOf(picture.v, chromaRow), lastColumn + 1,
                               m_chromaTerms.data());
            termsRow = chromaRow;
        }
        WriteColourRow(tables, RowOf(y, r), m_chromaTerms.data(), m_chromaColumn.data(), width, out,
                       m_mode == MODE_COLOUR);
    }
    // The texture stays locked after Write, until Unlock or SetTexture releases it.
    return true;
}
