#pragma once

#include <cstdint>
#include <vector>

class cDirectXTexture;

// One plane of a decoded picture: `width` x `height` samples, rows `stride` bytes apart (negative for bottom-up).
struct sMoviePlane
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    const uint8_t* data = nullptr;
};

// A decoded Y'CbCr picture: the luma plane and the two chroma planes (each of the chroma size).
struct sMoviePicture
{
    sMoviePlane y, u, v;
};

// Where a movie's frames go: an A8R8G8B8 texture, locked on the first write of a draw and unlocked by the
// caller after the last (a colour-and-alpha pair writes twice into one texture). Owned by the movie player.
class cMovieFrameTarget
{
public:
    enum eMode
    {
        // The colour of a colour-and-alpha pair: red, green and blue; the alpha byte is left as it is.
        MODE_COLOUR_OF_PAIR = 1,
        // The alpha of that pair: the luma becomes alpha; colour is left as it is.
        MODE_ALPHA_OF_PAIR = 2,
        // Colour only, opaque.
        MODE_COLOUR = 3,
    };

    cMovieFrameTarget() = default;
    cMovieFrameTarget(const cMovieFrameTarget&) = delete;
    cMovieFrameTarget& operator=(const cMovieFrameTarget&) = delete;
    ~cMovieFrameTarget();

    // A new texture (or none) and mode; a lock on the old texture is given back first.
    void SetTexture(cDirectXTexture* texture);
    cDirectXTexture* GetTexture() const { return m_pTexture; }
    void SetMode(eMode mode) { m_mode = mode; }
    eMode GetMode() const { return m_mode; }
    bool IsLocked() const { return m_bLocked; }

    // Writes the picture over the area it shares with the texture (a picture of another size, such as an alpha
    // companion of another frame size, is clipped to the smaller size). False, writing nothing, without a texture
    // or for planes whose sizes do not fit together (a chroma plane larger than the luma plane, or empty).
    bool Write(const sMoviePicture& picture);
    void Unlock();

private:
    bool Lock();

    cDirectXTexture* m_pTexture = nullptr;
    uint8_t* m_pBits = nullptr;
    uint32_t m_pitch = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    eMode m_mode = MODE_COLOUR;
    bool m_bLocked = false;
    // Per write: the chroma sample of each luma column, and the chroma terms of one chroma row.
    std::vector<int32_t> m_chromaColumn;
    std::vector<int32_t> m_chromaTerms;
};
