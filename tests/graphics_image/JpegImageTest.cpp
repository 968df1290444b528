/*
 * Checks how cJpegImage reads headers and decodes plain JPEG and jimg files into 4-byte texels,
 * and how SplitAlphaImage finds the two images of a container. The Decode helper always reads the
 * header first, sizes the buffer from the width and height it reports, and only then decodes. Both
 * calls return 1 on success and -1 on failure. Test files come from the encoder in ImageTestFiles.
 * A fill byte and row padding let the tests tell which bytes the decoder wrote.
 */
#include "engine/graphics/textures/image/AlphaImageFile.h"
#include "engine/graphics/textures/image/cJpegImage.h"
#include "tests/graphics_image/ImageTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Texels decoded from a file, in a buffer exactly pitch x height bytes long (so ASan sees any write past it).
struct sDecoded
{
    // These hold the two return values; decode stays 0 when the header was refused and decoding
    // never ran.
    int header = 0;
    int decode = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pitch = 0;
    Bytes texels;

    // Texels are stored as blue, green, red, alpha, which is the order ExpectTexel checks.
    const uint8_t* At(uint32_t x, uint32_t y) const { return texels.data() + size_t(y) * pitch + size_t(x) * 4; }
};

enum class eContainer
{
    Jpeg,
    Jimg,
};

// fill pre-sets every byte so that untouched ones stay visible. padding adds unused bytes at the
// end of each row.
sDecoded Decode(const Bytes& file, eContainer container, uint8_t fill = 0, uint32_t padding = 0)
{
    sDecoded out;
    cJpegImage image(file.data(), file.size());
    out.header = container == eContainer::Jpeg ? image.ReadJpegHeader(&out.width, &out.height)
                                               : image.ReadJimgHeader(&out.width, &out.height);
    // Returns early with an empty buffer, so a test never decodes without a header.
    if (out.header < 0)
        return out;
    out.pitch = out.width * 4 + padding;
    out.texels.assign(size_t(out.pitch) * out.height, fill);
    out.decode = container == eContainer::Jpeg ? image.DecodeJpeg(out.texels.data(), out.pitch)
                                               : image.DecodeJimg(out.texels.data(), out.pitch);
    return out;
}

// Blue, green, red within the loss of a JPEG at quality 100, and the exact alpha.
void ExpectTexel(const uint8_t* texel, int r, int g, int b, int a, const std::string& where)
{
    // A tolerance of 3 allows for JPEG loss at quality 100; the alpha has to match exactly.
    EXPECT_NEAR(texel[0], b, 3) << where;
    EXPECT_NEAR(texel[1], g, 3) << where;
    EXPECT_NEAR(texel[2], r, 3) << where;
    EXPECT_EQ(texel[3], a) << where;
}

TEST(JpegImage, ThreeComponentJpegsBecomeBgraTexelsWithOpaqueAlpha)
{
    // Left half red, right half blue, so that the test sees the order of the columns and the channels.
    Bytes pixels(32 * 16 * 3);
    for (size_t i = 0; i < 32 * 16; ++i)
    {
        // i is the pixel index. Columns 0 to 15 are red and the rest blue, and green rises by 8
        // per row, so (3, 2) has green 16 and (28, 13) has 104.
        const bool left = i % 32 < 16;
        pixels[i * 3] = left ? 220 : 10;
        pixels[i * 3 + 2] = left ? 10 : 230;
        pixels[i * 3 + 1] = uint8_t(i / 32 * 8);
    }
    for (bool progressive : {false, true})
    {
        // With 8 padding bytes a row's pitch is 136, so At(32, y) lands on the first padding byte,
        // which must keep the 0xab fill.
        const sDecoded d = Decode(EncodeJpeg(32, 16, eJpegKind::Rgb, pixels, progressive), eContainer::Jpeg, 0xab, 8);
        ASSERT_EQ(d.header, 1);
        EXPECT_EQ(d.width, 32u);
        EXPECT_EQ(d.height, 16u);
        ASSERT_EQ(d.decode, 1);
        const std::string kind = progressive ? "progressive" : "baseline";
        ExpectTexel(d.At(3, 2), 220, 16, 10, 255, kind + " left");
        ExpectTexel(d.At(28, 13), 10, 104, 230, 255, kind + " right");
        for (uint32_t y = 0; y < 16; ++y)
        {
            for (uint32_t x = 0; x < 32; ++x)
                ASSERT_EQ(d.At(x, y)[3], 255) << kind << " " << x << "," << y;
            EXPECT_EQ(d.At(32, y)[0], 0xab) << "the row padding is not written";
        }
    }
}

TEST(JpegImage, AGreyPlainJpegIsReadButNotDecoded)
{
    // The header is accepted, but decoding refuses a one-component plain JPEG and leaves every
    // byte at the fill 0x11.
    const sDecoded d = Decode(SolidJpeg(8, 8, eJpegKind::Grey, 90), eContainer::Jpeg, 0x11);
    EXPECT_EQ(d.header, 1);
    EXPECT_EQ(d.decode, -1);
    EXPECT_EQ(d.texels, Bytes(8 * 8 * 4, 0x11));
}

TEST(JpegImage, FourComponentJpegsAreConvertedFromCmyk)
{
    // Stored with Adobe's marker, so the values are inverted (255 is no ink): red = c k / 255 and so on.
    for (eJpegKind kind : {eJpegKind::Cmyk, eJpegKind::Ycck})
    {
        Bytes pixels;
        // Inverted values 64, 192, 255 and 200 give red 64 * 200 / 255 ≈ 50, green ≈ 150 and blue
        // 200.
        for (int i = 0; i < 16 * 16; ++i)
            pixels.insert(pixels.end(), {64, 192, 255, 200});
        const sDecoded d = Decode(EncodeJpeg(16, 16, kind, pixels), eContainer::Jpeg);
        ASSERT_EQ(d.decode, 1);
        ExpectTexel(d.At(7, 9), 50, 150, 200, 255, kind == eJpegKind::Cmyk ? "CMYK" : "YCCK");
    }
}

TEST(JpegImage, JimgTakesItsAlphaFromTheGreyJpeg)
{
    struct sCase
    {
        const char* name;
        Bytes alpha;
        int expected;
    };
    const sCase cases[] = {
        {"a black alpha image is fully transparent", SolidJpeg(24, 16, eJpegKind::Grey, 0), 0},
        {"a mid grey", SolidJpeg(24, 16, eJpegKind::Grey, 128), 128},
        {"a white colour image as alpha is read as grey", SolidJpeg(24, 16, eJpegKind::Rgb, 255, 255, 255), 255},
    };
    const Bytes colour = SolidJpeg(24, 16, eJpegKind::Rgb, 30, 60, 90);
    for (const sCase& c : cases)
    {
        const sDecoded d = Decode(MakeContainer(colour, c.alpha), eContainer::Jimg);
        ASSERT_EQ(d.decode, 1) << c.name;
        EXPECT_EQ(d.width, 24u);
        for (uint32_t y = 0; y < 16; y += 5)
            for (uint32_t x = 0; x < 24; x += 7)
            {
                // Passing the texel's own alpha means this call checks only the colour. The next
                // line checks alpha exactly for black and within 2 otherwise.
                ExpectTexel(d.At(x, y), 30, 60, 90, d.At(x, y)[3], c.name);
                EXPECT_NEAR(d.At(x, y)[3], c.expected, c.expected == 0 ? 0 : 2) << c.name;
            }
    }
}

TEST(JpegImage, JimgAlphaOfAnotherSizeCoversOnlyTheCommonArea)
{
    // Larger: cut to the colour image (the buffer is exactly the colour image's size).
    const sDecoded larger = Decode(MakeContainer(SolidJpeg(8, 8, eJpegKind::Rgb, 200, 0, 0),
                                                 SolidJpeg(40, 24, eJpegKind::Grey, 77)),
                                   eContainer::Jimg);
    ASSERT_EQ(larger.decode, 1);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            EXPECT_NEAR(larger.At(x, y)[3], 77, 2) << x << "," << y;

    // Smaller: the alpha beyond it stays as it was.
    const sDecoded smaller = Decode(MakeContainer(SolidJpeg(16, 16, eJpegKind::Rgb, 200, 0, 0),
                                                  SolidJpeg(8, 8, eJpegKind::Grey, 255)),
                                    eContainer::Jimg);
    ASSERT_EQ(smaller.decode, 1);
    EXPECT_EQ(smaller.At(7, 7)[3], 255);
    // Outside the 8 x 8 alpha the bytes keep the default fill of 0, while the colour at (12, 12)
    // is still decoded.
    EXPECT_EQ(smaller.At(8, 7)[3], 0);
    EXPECT_EQ(smaller.At(7, 8)[3], 0);
    ExpectTexel(smaller.At(12, 12), 200, 0, 0, 0, "colour beyond the alpha image");
}

// The second scan of a progressive JPEG with an end of spectral selection past 63: the header reads, decoding fails.
Bytes WithBadSecondScan(Bytes file)
{
    size_t scans = 0;
    // Counts start-of-scan markers (FF DA). In that segment the component count sits at i + 4 and
    // is followed by two bytes per component, then the start and end of spectral selection.
    for (size_t i = 0; i + 1 < file.size(); ++i)
        if (file[i] == 0xff && file[i + 1] == 0xda && ++scans == 2)
        {
            const size_t components = file[i + 4];
            // The end of spectral selection is set to 80, beyond the last coefficient index 63,
            // which only the decoding of the second scan rejects.
            file[i + 5 + 2 * components + 1] = 80;
            return file;
        }
    ADD_FAILURE() << "no second scan";
    return file;
}

TEST(JpegImage, AFailedDecodeLeavesTheTexelsZero)
{
    const Bytes broken = WithBadSecondScan(SolidJpeg(16, 16, eJpegKind::Rgb, 1, 2, 3, true));
    const sDecoded jpeg = Decode(broken, eContainer::Jpeg, 0xab);
    EXPECT_EQ(jpeg.header, 1);
    EXPECT_EQ(jpeg.decode, -1);
    // The buffer ends up all zero rather than 0xab, so a failed decode clears what it had written.
    EXPECT_EQ(jpeg.texels, Bytes(16 * 16 * 4, 0));

    const Bytes colour = SolidJpeg(16, 16, eJpegKind::Rgb, 1, 2, 3);
    // A broken alpha image clears the colour texels as well, not just the alpha.
    const sDecoded badAlpha = Decode(MakeContainer(colour, broken), eContainer::Jimg, 0xab);
    EXPECT_EQ(badAlpha.decode, -1);
    EXPECT_EQ(badAlpha.texels, Bytes(16 * 16 * 4, 0));

    const sDecoded notAJpeg = Decode(MakeContainer(colour, Bytes(64, 0x42)), eContainer::Jimg, 0xab);
    EXPECT_EQ(notAJpeg.decode, -1);
    EXPECT_EQ(notAJpeg.texels, Bytes(16 * 16 * 4, 0));
}

TEST(JpegImage, EntropyDataCutShortStillDecodesWhatIsThere)
{
    // Solid red on top, noise below, so that the cut falls into the noise's entropy data.
    Bytes pixels(64 * 64 * 3, 0);
    uint32_t state = 1;
    // A fixed linear congruential sequence makes the noise the same on every run.
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        state = state * 214013 + 2531011;
        // The first 16 rows (64 * 16 * 3 bytes) are red 200; every byte after them is noise.
        pixels[i] = i < 64 * 16 * 3 ? (i % 3 == 0 ? 200 : 0) : uint8_t(state >> 16);
    }
    Bytes file = EncodeJpeg(64, 64, eJpegKind::Rgb, pixels);
    // Keeping two thirds of the file cuts into the noise rows' entropy data, yet decoding still
    // returns 1.
    file.resize(file.size() * 2 / 3);
    const sDecoded d = Decode(file, eContainer::Jpeg, 0xab);
    ASSERT_EQ(d.decode, 1);
    ExpectTexel(d.At(1, 1), 200, 0, 0, 255, "the first rows");
    EXPECT_EQ(d.At(63, 63)[3], 255) << "rows past the cut are filled, not left as they were";
}

TEST(JpegImage, HeadersThatCannotBeReadAreRefused)
{
    const Bytes jpeg = SolidJpeg(8, 8, eJpegKind::Rgb, 1, 2, 3);
    Bytes lyingColourLength = MakeContainer(jpeg, jpeg);
    // The colour length is set to the whole file's size, which runs past the end.
    PutU32(lyingColourLength, 0, uint32_t(lyingColourLength.size()));
    Bytes lyingAlphaLength = MakeContainer(jpeg, jpeg);
    // The second length sits at 4 plus the colour size and is set one byte longer than what
    // remains.
    PutU32(lyingAlphaLength, 4 + jpeg.size(), uint32_t(jpeg.size() + 1));
    struct sCase
    {
        const char* name;
        Bytes file;
        eContainer container;
    };
    const sCase cases[] = {
        {"no bytes", {}, eContainer::Jpeg},
        {"not a JPEG", Bytes(100, 0x42), eContainer::Jpeg},
        {"a header cut short", Bytes(jpeg.begin(), jpeg.begin() + 30), eContainer::Jpeg},
        {"a side past 8192", SolidJpeg(8200, 8, eJpegKind::Grey, 0), eContainer::Jpeg},
        {"a jimg of 7 bytes", Bytes(7, 0), eContainer::Jimg},
        {"a jimg colour length past the end", lyingColourLength, eContainer::Jimg},
        {"a jimg alpha length past the end", lyingAlphaLength, eContainer::Jimg},
        {"a jimg whose colour image is not a JPEG", MakeContainer(Bytes(40, 1), jpeg), eContainer::Jimg},
    };
    for (const sCase& c : cases)
    {
        const sDecoded d = Decode(c.file, c.container);
        EXPECT_EQ(d.header, -1) << c.name;
    }
    // Decoding without a header read writes nothing.
    cJpegImage image(jpeg.data(), jpeg.size());
    Bytes texels(8 * 8 * 4, 0x33);
    EXPECT_EQ(image.DecodeJpeg(texels.data(), 32), -1);
    EXPECT_EQ(texels, Bytes(8 * 8 * 4, 0x33));
}

TEST(AlphaImageFile, SplitsIntoTheColourImageAndTheAlphaImage)
{
    const Bytes colour{1, 2, 3};
    const Bytes alpha{7, 8};
    const Bytes file = MakeContainer(colour, alpha);
    sAlphaImageParts parts;
    ASSERT_TRUE(SplitAlphaImage(file.data(), file.size(), &parts));
    EXPECT_EQ(parts.colour, file.data() + 4);
    // The colour part runs from byte 4 to the file's end (9 bytes), not the 3 bytes its length
    // states.
    EXPECT_EQ(parts.colourSize, file.size() - 4) << "the colour image's own reader stops at its end";
    EXPECT_EQ(Bytes(parts.alpha, parts.alpha + parts.alphaSize), alpha);

    Bytes lying = file;
    // A colour length of 100 overruns the 13-byte file. The split still succeeds, with no alpha
    // part.
    PutU32(lying, 0, 100);
    ASSERT_TRUE(SplitAlphaImage(lying.data(), lying.size(), &parts)) << "the colour image still loads";
    EXPECT_EQ(parts.alpha, nullptr);
    EXPECT_EQ(parts.alphaSize, 0u);

    // Six bytes: a colour image of two bytes and no room for the second length, whatever L1 says.
    const Bytes six{0xff, 0xd8, 0xff, 0xff, 0xd8, 0xff};
    ASSERT_TRUE(SplitAlphaImage(six.data(), six.size(), &parts));
    EXPECT_EQ(parts.colourSize, 2u);
    EXPECT_EQ(parts.alpha, nullptr);

    // Four bytes hold only the first length and no colour bytes at all, so the split fails.
    EXPECT_FALSE(SplitAlphaImage(file.data(), 4, &parts));
}

} // namespace
