/*
 * Tests the "sound" resource kind. It covers which extensions map to it, which format reader a
 * loaded sound gets, unloading and reloading, sounds read from a saved archive or from packed
 * data, and how damaged or missing files are reported. Every case starts and ends with all
 * singletons destroyed, and the sound kind is registered again on the fresh manager, so nothing
 * carries over between cases. Sounds are written to a temporary data folder, added as a resource
 * file and looked up by name through cSoundHandle. Decoded then reads a sound's PCM from its start
 * through its reader.
 */
#include "engine/core/SingletoneBase.h"
#include "engine/core/resources/cArchiver.h"
#include "engine/core/io/cFileStream.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/sound/cSoundResource.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class SoundResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Destroy first, then register, so the kind goes into the new resource manager and not the
        // one about to be discarded.
        SingletoneBase::DestroyAll();
        RegisterSoundResourceKind(*cResourceManager::GetInstance());
    }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    // The sounds every test here reads: a WAV, an Ogg Vorbis file, a WAV named ".ogg", and a damaged file.
    std::string WriteSounds()
    {
        // An 8-bit WAV of counting bytes, so its decoded PCM can be compared byte for byte with
        // CountingBytes(3000).
        m_dir.Write("data/ui/click.wav", Wav8(CountingBytes(3000)));
        // 0.5 s of mono at 22050 Hz is 11025 frames, or 2 × 11025 bytes of 16-bit PCM, which the
        // checks below expect.
        m_dir.Write("data/music/tone.ogg", OggVorbisFile(SineTone(440, 0.5, 1, 22050, 0.5f)));
        m_dir.Write("data/ui/disguised.ogg", Wav8(CountingBytes(200)));
        m_dir.Write("data/ui/broken.wav", "RIFF\x10\0\0\0WAVEjunkjunk");
        return m_dir.Str() + "/data";
    }

    // All PCM the named sound delivers from its start.
    static std::string Decoded(const char* name)
    {
        cSoundHandle handle(name);
        // A missing sound, or one without a reader, decodes to an empty string.
        if (!handle || !handle->GetReader())
            return {};
        cSoundCursor cursor;
        handle->GetReader()->Rewind(cursor);
        std::string out;
        for (std::string got; !(got = ReadBytes(*handle->GetReader(), cursor, 4096)).empty();)
            out += got;
        return out;
    }

    TempDir m_dir;
};

TEST_F(SoundResourceTest, KindAndExtensions)
{
    cResourceManager* manager = cResourceManager::GetInstance();
    for (const char* extension : {"vag", "wav", "ogg"})
        EXPECT_EQ(manager->GetTypeByExtension(extension), "sound") << extension;
    // Registering the kind a second time must not break creating a resource of it.
    RegisterSoundResourceKind(*manager);
    cResourceInfo none;
    std::unique_ptr<cResource> made(manager->CreateResource("sound", "x", none));
    EXPECT_STREQ(made->GetTypeName(), "sound");
    EXPECT_FALSE(made->CanCompress());
}

TEST_F(SoundResourceTest, FolderSoundsLoadThroughTheReaderThatAcceptsThem)
{
    cResourceManager::GetInstance()->AddResourceFile(WriteSounds());
    {
        cSoundHandle click("click");
        ASSERT_TRUE(click);
        ASSERT_NE(click->GetReader(), nullptr);
        // typeid of a call's result would evaluate a call inside typeid, which clang warns about: a named reader.
        const auto& clickReader = *click->GetReader();
        EXPECT_EQ(typeid(clickReader), typeid(cWavFormatReader));
        cSoundHandle tone("tone");
        ASSERT_TRUE(tone && tone->GetReader());
        const auto& toneReader = *tone->GetReader();
        EXPECT_EQ(typeid(toneReader), typeid(cOggFormatReader));
        EXPECT_EQ(tone->GetReader()->GetDataSize(), 2u * 11025);
        // Whatever the extension says, every reader is tried.
        cSoundHandle disguised("disguised");
        ASSERT_TRUE(disguised && disguised->GetReader());
        const auto& disguisedReader = *disguised->GetReader();
        EXPECT_EQ(typeid(disguisedReader), typeid(cWavFormatReader));
    }
    // The handles above have gone out of scope; Decoded takes a new one and must still read the
    // whole data chunk.
    EXPECT_EQ(Decoded("click"), CountingBytes(3000));

    CaptureStderr();
    cSoundHandle broken("broken");
    EXPECT_NE(GetCapturedStderr().find("Sound \"broken\" is not a WAV or Ogg Vorbis file"), std::string::npos);
    ASSERT_TRUE(broken) << "the resource exists; it only has no reader";
    EXPECT_EQ(broken->GetReader(), nullptr);
}

TEST_F(SoundResourceTest, UnloadDropsTheReaderAndTheNextLoadFindsItAgain)
{
    cResourceManager::GetInstance()->AddResourceFile(WriteSounds());
    // Looked up in the registry without acquiring, so no reader should be open yet.
    cSoundResource* tone = GetSoundResourceRegistry().Find("tone");
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->GetReader(), nullptr) << "nothing is opened before the first acquisition";
    tone->Acquire();
    EXPECT_NE(tone->GetReader(), nullptr);
    // Releasing drops the reader; the handle inside Decoded acquires the sound again and gets the
    // full 22050 bytes.
    ReleaseResource(tone);
    EXPECT_EQ(tone->GetReader(), nullptr);
    EXPECT_EQ(Decoded("tone").size(), 2u * 11025);
}

TEST_F(SoundResourceTest, ArchivedSoundsStreamFromTheirEntries)
{
    const std::string folder = WriteSounds();
    cResourceManager::GetInstance()->AddResourceFile(folder);
    const std::string fromFolder = Decoded("tone");
    const std::string archive = m_dir.Str() + "/packed";
    {
        // The file stream is scoped so the archive is closed before the resource manager reads it
        // back.
        cFileStream out(archive, cFileStream::MODE_CREATE, cFileStream::ACCESS_READ | cFileStream::ACCESS_WRITE);
        ASSERT_TRUE(cResourceManager::GetInstance()->SaveResourceFile(folder, out, cResourceManager::SAVE_SMALLEST));
    }
    // Fresh singletons with only the archive added, so "tone" and "click" can resolve only from
    // its entries.
    SingletoneBase::DestroyAll();
    RegisterSoundResourceKind(*cResourceManager::GetInstance());
    cResourceManager::GetInstance()->AddResourceFile(archive);
    EXPECT_EQ(Decoded("tone"), fromFolder);
    EXPECT_EQ(Decoded("click"), CountingBytes(3000));
}

TEST_F(SoundResourceTest, PackedDataIsUnpackedIntoMemory)
{
    cMemoryStream plain = [] {
        cMemoryStream s;
        const std::string bytes = Wav8(CountingBytes(5000));
        s.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        s.Seek(0, cStream::ORIGIN_BEGIN);
        return s;
    }();
    auto* packed = new cMemoryStream();
    cResourceInfo info;
    // Pack writes the name of the method it used into info.method, and a non-empty name is what
    // marks the stream as packed.
    ASSERT_TRUE(cArchiver::GetInstance()->Pack(plain, *packed, cResourceManager::SAVE_DEFAULT_METHOD, info.method));
    ASSERT_FALSE(info.method.empty());
    info.SetStream(packed);
    std::unique_ptr<cResource> sound(cResourceManager::GetInstance()->CreateResource("sound", "packed", info));
    sound->Acquire();
    cSoundFormatReader* reader = static_cast<cSoundResource*>(sound.get())->GetReader();
    ASSERT_NE(reader, nullptr);
    cSoundCursor cursor;
    reader->Rewind(cursor);
    // 6000 bytes are asked for but only the 5000 of the data chunk come back.
    EXPECT_EQ(ReadBytes(*reader, cursor, 6000), CountingBytes(5000));
    sound->Release();
}

} // namespace

namespace {

// The same fixture under another name, so the damage case is reported as its own group.
class SoundDamageTest : public SoundResourceTest
{
};

// Sound files damaged each way: the sound stays silent and one line names it; music that is not there at all is
// named once, however often the game asks for it.
TEST_F(SoundDamageTest, ADamagedSoundIsSilentWithALineNamingItAndMissingMusicIsNamedOnce)
{
    const std::string wav = Wav8(CountingBytes(400));
    const std::string ogg = OggVorbisFile(SineTone(440, 0.5, 1, 22050, 0.5f));
    std::string flippedWav = wav;
    flippedWav[3] ^= 0x02; // "RIFF" becomes "RIFD"
    std::string hugeFormat = wav;
    hugeFormat[16] = char(0xFF); // a "fmt " chunk of 4 GiB
    hugeFormat[19] = char(0xFF);
    std::string flippedOgg = ogg;
    flippedOgg[0] ^= 0x01; // "OggS" no longer reads
    struct sCase
    {
        const char* file;
        std::string bytes;
    };
    // Each case is written under its own file name; an empty file, a broken header, an oversized
    // chunk and a cut file must all end the same way.
    const sCase cases[] = {
        {"emptied.wav", ""},
        {"flipped.wav", flippedWav},
        {"huge_format.wav", hugeFormat},
        {"emptied.ogg", ""},
        {"cut.ogg", ogg.substr(0, 100)},
        {"flipped.ogg", flippedOgg},
    };
    for (const sCase& c : cases)
        m_dir.Write(std::string("data/damaged/") + c.file, c.bytes);
    cResourceManager::GetInstance()->AddResourceFile(m_dir.Str() + "/data");
    for (const sCase& c : cases)
    {
        // The resource name is the file name up to its first dot, so "huge_format.wav" is looked
        // up as "huge_format".
        const std::string name = std::string(c.file).substr(0, std::string(c.file).find('.'));
        SCOPED_TRACE(c.file);
        CaptureStderr();
        cSoundHandle sound(name);
        const std::string log = GetCapturedStderr();
        // The handle must still resolve, because the resource exists even though no reader
        // accepted its bytes.
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->GetReader(), nullptr);
        EXPECT_EQ(CountOf(log, "Sound \"" + name + "\" is not a WAV or Ogg Vorbis file the game can play; it stays silent"),
                  1u)
            << log;
    }

    CaptureStderr();
    // Asked for twice, but the missing track must be logged only once.
    EXPECT_FALSE(FindMusic("track01menu"));
    EXPECT_FALSE(FindMusic("track01menu"));
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(CountOf(log, "Music track01menu (.ogg) is missing; the game plays on without it"), 1u) << log;
}

} // namespace
