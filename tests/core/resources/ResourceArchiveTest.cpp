/*
 * Tests writing a resource folder into one archive file and reading such files back.
 * ArchiveBuilder assembles archive bytes by hand in the layout the reader expects, so that single
 * fields can be damaged. That layout is the identifier, the header method, the packed lists of
 * methods, kinds and names, the entry count, the entry table and the data blocks. ParseArchive
 * walks the same layout to inspect what SaveResourceFile wrote. Every test destroys the singletons
 * before and after it, and each archive is written into a TempDir and opened through the resource
 * manager, with stderr captured wherever a log line is checked.
 */
#include "engine/core/resources/ArchiveFormat.h"
#include "engine/core/io/StreamBytes.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/resources/cArchiver.h"
#include "engine/core/resources/cDataResource.h"
#include "engine/core/io/cFileStream.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceFile.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/core/xml/XmlTree.h"
#include "tests/core/resources/ResourceTestKinds.h"
#include "tests/support/TestStreams.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace {

// Deterministic pseudo-random bytes from a linear congruential step, each byte taking bits 16 to
// 23 of the new state. The same size and seed always give the same bytes, so a block read back can
// be compared with a fresh call.
std::string Noise(size_t size, uint32_t seed)
{
    std::string bytes(size, '\0');
    for (auto& b : bytes)
    {
        seed = seed * 214013 + 2531011;
        b = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// An archive read back field by field, for checking what the writer produced.
struct ParsedArchive
{
    std::string headerMethod;
    cArchiveLists lists;
    std::vector<cArchiveEntry> entries;
    std::vector<std::string> blocks;
};

// Reads the identifier, the header method string and the packed header size, then unpacks the
// header with that method into the three lists and reads the entry count. Entries are decoded
// straight from the raw bytes at 20-byte steps after the count, without moving `in`, and each
// entry's offset is treated as absolute in the file when its block is cut out.
ParsedArchive ParseArchive(const std::string& bytes)
{
    ParsedArchive parsed;
    cMemoryStream in = StreamOf(bytes);
    uint32_t id = 0;
    uint32_t packedSize = 0;
    EXPECT_TRUE(StreamReadU32(in, id));
    EXPECT_EQ(id, kArchiveIdentifier);
    EXPECT_TRUE(SaveReadString(in, parsed.headerMethod));
    EXPECT_TRUE(StreamReadU32(in, packedSize));
    // The packed header is copied into its own stream, and `in` is moved past it by hand so that
    // it lands on the entry count.
    cMemoryStream packed = StreamOf(bytes.substr(in.Tell(), packedSize));
    in.Seek(static_cast<int32_t>(packedSize), cStream::ORIGIN_CURRENT);
    cMemoryStream header;
    EXPECT_TRUE(cArchiver::GetInstance()->Decompress(packed, header, parsed.headerMethod));
    // The unpacked header is read from its start, so the stream is rewound after being filled.
    header.Seek(0, cStream::ORIGIN_BEGIN);
    EXPECT_TRUE(SaveReadStringVector(header, parsed.lists.methods));
    EXPECT_TRUE(SaveReadStringVector(header, parsed.lists.kinds));
    EXPECT_TRUE(SaveReadStringVector(header, parsed.lists.names));
    uint32_t count = 0;
    EXPECT_TRUE(StreamReadU32(in, count));
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto entry = DecodeArchiveEntry(reinterpret_cast<const uint8_t*>(bytes.data()) + in.Tell() + i * 20);
        parsed.entries.push_back(entry);
        parsed.blocks.push_back(bytes.substr(entry.offset, entry.size));
    }
    return parsed;
}

// Builds archives by hand, so tests can damage any field. Entry offsets are relative to the first data byte
// unless `absoluteOffsets` is set.
struct ArchiveBuilder
{
    // Only its first four bytes are written; tests change it to make the identifier check fail.
    std::string identifier = "RDFZ";
    std::string headerMethod;
    // The method list the entries index into: index 0 is the empty method, under which blocks are
    // read as they are stored, and index 1 is Zlib.
    std::vector<std::string> methods{"", "Zlib"};
    std::vector<std::string> kinds{"probe"};
    std::vector<std::string> names{"a"};
    std::vector<cArchiveEntry> entries;
    std::string data;
    bool absoluteOffsets = false;
    // A negative value writes the true entry count, while any value from 0 up replaces it, so the
    // count can disagree with the table.
    int64_t countOverride = -1;

    std::string Build() const
    {
        cMemoryStream header;
        SaveWriteStringVector(header, methods);
        SaveWriteStringVector(header, kinds);
        SaveWriteStringVector(header, names);
        cMemoryStream packed;
        cArchiver::GetInstance()->DecompressInto(header, packed, ""); // copy
        // With an empty header method the header stays stored as copied; for "Zlib" the copy is
        // discarded and the header is packed instead.
        if (headerMethod == "Zlib")
        {
            packed.SetSize(0);
            std::string unused;
            cArchiver::GetInstance()->Pack(header, packed, 0, unused);
        }
        cMemoryStream out;
        out.Write(identifier.data(), 4);
        SaveWriteString(out, headerMethod);
        StreamWriteU32(out, packed.GetSize());
        out.WriteFromStream(packed, cStream::kWholeStream);
        StreamWriteU32(out, countOverride >= 0 ? static_cast<uint32_t>(countOverride)
                                               : static_cast<uint32_t>(entries.size()));
        // Data begins right after the entry table, so with relative offsets an entry at offset 0
        // points at the first data byte. For example, a table starting at byte T with two entries
        // gives a dataStart of T plus two times kArchiveEntryBytes.
        const uint32_t dataStart = out.Tell() + static_cast<uint32_t>(entries.size()) * kArchiveEntryBytes;
        // Each entry is taken by value, so adding dataStart leaves builder.entries untouched and
        // Build can run again with the same result.
        for (auto entry : entries)
        {
            if (!absoluteOffsets)
                entry.offset += dataStart;
            uint8_t raw[kArchiveEntryBytes];
            EncodeArchiveEntry(entry, raw);
            out.Write(raw, kArchiveEntryBytes);
        }
        out.Write(data.data(), static_cast<uint32_t>(data.size()));
        return BytesOf(out);
    }
};

// Packs text into one Zlib block in the archive's block form, whose first four bytes hold the
// unpacked size, as the tests below rely on.
std::string ZlibBlock(const std::string& text)
{
    std::vector<uint8_t> block;
    ZlibPackBlock(reinterpret_cast<const uint8_t*>(text.data()), text.size(), block);
    return std::string(block.begin(), block.end());
}

class ResourceArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    // Opens the bytes as an archive source and returns it with the log the opening wrote.
    cResourceFile* OpenBytes(const std::string& bytes, std::string* log = nullptr)
    {
        // Each call writes a new file name, because adding the same path twice opens it only once
        // and would hand back the first archive.
        const std::string path = m_dir.Write("archive_" + std::to_string(m_next++), bytes).string();
        ::testing::internal::CaptureStderr();
        ManagerWithTestKinds()->AddResourceFile(path);
        const std::string written = ::testing::internal::GetCapturedStderr();
        if (log)
            *log = written;
        return cResourceManager::GetInstance()->FindResourceFile(path);
    }

    // The content tree every round trip packs.
    void WriteContent()
    {
        m_dir.Write("data/ui/Menu.xml",
                    "<menu title=\"a &amp; b\"><item id=\"1\">text</item><item id=\"2\"/><empty/></menu>");
        m_dir.Write("data/ui/Words.probe", std::string(3000, 'w') + "end");
        m_dir.Write("data/snd/Click.wav", std::string(2000, 's'));
        m_dir.Write("data/Noise", Noise(4096, 7));
        m_dir.Write("data/Empty.probe", "");
        m_dir.Write("data/Set.resource", "<l><resource name=\"Declared\" type=\"probe\" value=\"from list\"/></l>");
    }

    // Every resource's kind and loaded content, by name.
    static std::map<std::string, std::string> Snapshot(cResourceFile* source)
    {
        // Acquires each resource so its content is loaded, turns that content into text by its
        // concrete type, and releases it again. The keys are resource names, so the map holds one
        // value per name.
        std::map<std::string, std::string> out;
        for (const auto& resource : source->GetResources())
        {
            resource->Acquire();
            std::string content;
            if (auto* xml = dynamic_cast<cXmlResource*>(resource.get()))
                WriteXmlTree(content, xml->GetRoot());
            else if (auto* data = dynamic_cast<cDataResource*>(resource.get()))
                content = BytesOf(data->GetStream());
            else if (auto* probe = dynamic_cast<cProbeResource*>(resource.get()))
                content = probe->text;
            // Values look like "probe:from list", so a change of kind is caught as well as a
            // change of content.
            out[resource->GetName()] = std::string(resource->GetTypeName()) + ":" + content;
            ReleaseResource(resource.get());
        }
        return out;
    }

    std::string Pack(int mode)
    {
        // Writes packed<mode> into the temp folder from the data folder, which must already be
        // added as a source. The stream goes out of scope when Pack returns, before any caller
        // reads the file.
        const std::string path = (m_dir.Path() / ("packed" + std::to_string(mode))).string();
        cFileStream out(path, cFileStream::MODE_CREATE, cFileStream::ACCESS_READ | cFileStream::ACCESS_WRITE,
                        cFileStream::SHARE_READ);
        cResourceManager::GetInstance()->SaveResourceFile(m_dir.Str() + "/data", out, mode);
        return path;
    }

    TempDir m_dir;
    int m_next = 0;
};

TEST_F(ResourceArchiveTest, RoundTripInEveryModeGivesEqualObjects)
{
    WriteContent();
    ManagerWithTestKinds()->AddResourceFile(m_dir.Str() + "/data");
    const auto fromFolder = Snapshot(cResourceManager::GetInstance()->FindResourceFile(m_dir.Str() + "/data"));
    // Six files give six resources: Set.resource only declares Declared and is not counted itself.
    ASSERT_EQ(fromFolder.size(), 6u);
    ASSERT_EQ(fromFolder.at("Declared"), "probe:from list");

    // Mode 2 stores blocks as they are, mode 0 packs every block whose kind allows it, and mode 1
    // keeps the packed form only where it is smaller, as the tests below check.
    for (int mode : {0, 1, 2})
    {
        // Each mode starts from empty registries with only the folder added, and the archive is
        // then opened on its own, so every snapshot value must come from the archive's bytes.
        SingletoneBase::DestroyAll();
        ManagerWithTestKinds()->AddResourceFile(m_dir.Str() + "/data");
        const std::string archive = Pack(mode);
        SingletoneBase::DestroyAll();
        ManagerWithTestKinds()->AddResourceFile(archive);
        cResourceFile* packed = cResourceManager::GetInstance()->FindResourceFile(archive);
        ASSERT_NE(packed, nullptr);
        EXPECT_EQ(Snapshot(packed), fromFolder) << "mode " << mode;
    }
}

TEST_F(ResourceArchiveTest, StoredModeKeepsEveryBlockAsItsStoredForm)
{
    WriteContent();
    ManagerWithTestKinds()->AddResourceFile(m_dir.Str() + "/data");
    Pack(2);
    const ParsedArchive parsed = ParseArchive(m_dir.Read("packed2"));
    EXPECT_EQ(parsed.headerMethod, "");
    EXPECT_EQ(parsed.lists.methods, (std::vector<std::string>{"", "Zlib"}));
    ASSERT_EQ(parsed.entries.size(), 6u);
    for (size_t i = 0; i < parsed.entries.size(); ++i)
    {
        EXPECT_EQ(parsed.entries[i].methodIndex, 0u);
        const std::string& name = parsed.lists.names[parsed.entries[i].nameIndex];
        // Names are stored lower-cased and without extension, so Words.probe appears as "words".
        if (name == "words")
        {
            EXPECT_EQ(parsed.blocks[i], std::string(3000, 'w') + "end");
        }
        if (name == "noise")
        {
            EXPECT_EQ(parsed.blocks[i], Noise(4096, 7));
        }
    }
}

TEST_F(ResourceArchiveTest, DefaultModeCompressesEverythingThatMay)
{
    WriteContent();
    ManagerWithTestKinds()->AddResourceFile(m_dir.Str() + "/data");
    Pack(0);
    const ParsedArchive parsed = ParseArchive(m_dir.Read("packed0"));
    EXPECT_EQ(parsed.headerMethod, "Zlib");
    // Blocks begin with the size of the stored form they unpack to.
    const std::map<std::string, uint32_t> unpackedSizes = {{"words", 3003}, {"noise", 4096}, {"Declared", 9}};
    // The expected sizes are 3000 'w' plus "end" = 3003, the 4096 noise bytes, and "from list" =
    // 9. checked must reach 3, so each of the three must be Zlib-packed.
    size_t checked = 0;
    for (size_t i = 0; i < parsed.entries.size(); ++i)
    {
        const std::string& kind = parsed.lists.kinds[parsed.entries[i].kindIndex];
        const std::string& method = parsed.lists.methods[parsed.entries[i].methodIndex];
        // Kinds named "solid" must be stored and all others packed, whether or not packing shrinks
        // them.
        EXPECT_EQ(method, kind == "solid" ? "" : "Zlib") << parsed.lists.names[parsed.entries[i].nameIndex];
        const auto expected = unpackedSizes.find(parsed.lists.names[parsed.entries[i].nameIndex]);
        if (method == "Zlib" && expected != unpackedSizes.end())
        {
            ASSERT_GE(parsed.blocks[i].size(), 4u);
            EXPECT_EQ(ReadU32LE(reinterpret_cast<const uint8_t*>(parsed.blocks[i].data())), expected->second);
            ++checked;
        }
    }
    EXPECT_EQ(checked, unpackedSizes.size());
}

TEST_F(ResourceArchiveTest, SmallestModeStoresBlocksThatDoNotShrink)
{
    WriteContent();
    ManagerWithTestKinds()->AddResourceFile(m_dir.Str() + "/data");
    Pack(1);
    const ParsedArchive parsed = ParseArchive(m_dir.Read("packed1"));
    std::map<std::string, std::string> methods;
    for (const auto& entry : parsed.entries)
        methods[parsed.lists.names[entry.nameIndex]] = parsed.lists.methods[entry.methodIndex];
    // Random bytes do not shrink under Zlib and stay stored, while the long run of 'w' shrinks and
    // is packed.
    EXPECT_EQ(methods["noise"], "");
    EXPECT_EQ(methods["words"], "Zlib");
    EXPECT_EQ(methods["click"], "");
}

TEST_F(ResourceArchiveTest, SameNameTwiceIsListedOnceWithTwoEntries)
{
    m_dir.Write("data/a/Same.probe", "one");
    m_dir.Write("data/b/same.probe", "two");
    ManagerWithTestKinds()->AddResourceFile(m_dir.Str() + "/data");
    Pack(2);
    const ParsedArchive parsed = ParseArchive(m_dir.Read("packed2"));
    // Same.probe and same.probe both become "same", which is listed once while both entries point
    // at index 0.
    EXPECT_EQ(parsed.lists.names, std::vector<std::string>{"same"});
    ASSERT_EQ(parsed.entries.size(), 2u);
    EXPECT_EQ(parsed.entries[0].nameIndex, 0u);
    EXPECT_EQ(parsed.entries[1].nameIndex, 0u);
}

TEST_F(ResourceArchiveTest, SavingTruncatesALongerOldFile)
{
    m_dir.Write("data/x.probe", "x");
    // The old file is far longer than any archive of one entry, so old bytes left after the save
    // would fail the size check.
    m_dir.Write("packed2", std::string(100000, 'o'));
    ManagerWithTestKinds()->AddResourceFile(m_dir.Str() + "/data");
    const std::string path = (m_dir.Path() / "packed2").string();
    {
        cFileStream out(path, cFileStream::MODE_OPEN_ALWAYS, cFileStream::ACCESS_READ | cFileStream::ACCESS_WRITE,
                        cFileStream::SHARE_READ);
        cResourceManager::GetInstance()->SaveResourceFile(m_dir.Str() + "/data", out, 2);
    }
    const std::string bytes = m_dir.Read("packed2");
    EXPECT_LT(bytes.size(), 200u);
    const ParsedArchive parsed = ParseArchive(bytes);
    ASSERT_EQ(parsed.entries.size(), 1u);
    // The only entry's block must end exactly at the end of the file.
    EXPECT_EQ(parsed.entries[0].offset + parsed.entries[0].size, bytes.size());
}

TEST_F(ResourceArchiveTest, HandBuiltArchiveOpensLazily)
{
    // The header is Zlib-packed. Entry a is 6 stored bytes under method 0, and entry b starts at
    // offset 6 as a Zlib block under method 1.
    ArchiveBuilder builder;
    builder.headerMethod = "Zlib";
    builder.names = {"a", "b"};
    builder.data = "stored" + ZlibBlock("packed text");
    builder.entries = {{0, 6, 0, 0, 0}, {6, static_cast<uint32_t>(builder.data.size() - 6), 0, 1, 1}};
    std::string log;
    cResourceFile* source = OpenBytes(builder.Build(), &log);
    EXPECT_TRUE(log.empty()) << log;
    ASSERT_EQ(source->GetResources().size(), 2u);
    cProbeResource* a = FindProbe("a");
    cProbeResource* b = FindProbe("b");
    ASSERT_TRUE(a && b);
    // The size comes from the entry table before anything is loaded; the text appears only after
    // Acquire.
    EXPECT_EQ(a->GetResourceInfo().GetSize(), 6);
    a->Acquire();
    b->Acquire();
    EXPECT_EQ(a->text, "stored");
    EXPECT_EQ(b->text, "packed text");
    a->Release();
    b->Release();
}

// An opened archive's entries read from its mapping: their bytes are in memory for the unpacker to take in place,
// and reads in pieces go on where the last one ended, as reads through the file do.
TEST_F(ResourceArchiveTest, EntriesReadFromTheArchiveInMemory)
{
    ArchiveBuilder builder;
    builder.names = {"a", "b"};
    builder.data = "0123456789" + ZlibBlock("packed text");
    builder.entries = {{0, 10, 0, 0, 0}, {10, static_cast<uint32_t>(builder.data.size() - 10), 0, 1, 1}};
    OpenBytes(builder.Build());
    cProbeResource* a = FindProbe("a");
    ASSERT_NE(a, nullptr);
    cStream* stream = a->GetResourceInfo().GetStream();
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(stream->BytesInMemory(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream->BytesInMemory()), 10), "0123456789");

    char piece[8] = {};
    // From position 2, a 3-byte read gives "234" and leaves the position at 5. The next 8-byte
    // read is cut to the 5 bytes left before offset 10, and a read at the end returns 0.
    stream->Seek(2, cStream::ORIGIN_BEGIN);
    ASSERT_EQ(stream->Read(piece, 3), 3u);
    EXPECT_EQ(std::string(piece, 3), "234");
    ASSERT_EQ(stream->Read(piece, 8), 5u) << "a read stops at the entry's end";
    EXPECT_EQ(std::string(piece, 5), "56789");
    EXPECT_EQ(stream->Read(piece, 8), 0u);
    EXPECT_EQ(stream->Tell(), 10u);

    cProbeResource* b = FindProbe("b");
    ASSERT_NE(b, nullptr);
    b->Acquire();
    EXPECT_EQ(b->text, "packed text");
    b->Release();
}

struct CorruptCase
{
    const char* what;
    std::string bytes;
    const char* logged;
};

TEST_F(ResourceArchiveTest, DamagedArchivesAreRejectedWithALogLine)
{
    // One stored 10-byte entry under name, kind and method index 0; each case below breaks one
    // thing in it.
    const auto good = [] {
        ArchiveBuilder builder;
        builder.data = "0123456789";
        builder.entries = {{0, 10, 0, 0, 0}};
        return builder;
    };
    // The good archive built after a change to its builder.
    const auto changed = [&](const auto& change) {
        ArchiveBuilder builder = good();
        change(builder);
        return builder.Build();
    };
    // The good archive's bytes with some of them overwritten (offset, value).
    const auto patched = [&](std::initializer_list<std::pair<size_t, char>> bytes) {
        std::string built = good().Build();
        for (const auto& [offset, value] : bytes)
            built[offset] = value;
        return built;
    };
    const std::vector<CorruptCase> cases = {
        // The message keeps its fixed source name and line.
        {"bad magic", changed([](ArchiveBuilder& b) { b.identifier = "RDFX"; }),
         "source\\Resources\\cResourceFile(375): Error: cResourceFile::Load MAKE_ID dont match"},
        {"shorter than the magic", "RD", "MAKE_ID dont match"},
        {"empty file", "", "MAKE_ID dont match"},
        {"kind index", changed([](ArchiveBuilder& b) { b.entries[0].kindIndex = 1; }), "kind index out of range"},
        {"name index", changed([](ArchiveBuilder& b) { b.entries[0].nameIndex = 7; }), "name index out of range"},
        {"method index", changed([](ArchiveBuilder& b) { b.entries[0].methodIndex = 2; }),
         "method index out of range"},
        {"block past the end", changed([](ArchiveBuilder& b) { b.entries[0].size = 11; }),
         "data block outside the file"},
        {"offset far outside", changed([](ArchiveBuilder& b) {
             b.absoluteOffsets = true;
             // 0xFFFFFFF8 plus the size of 10 passes 2^32, and a 32-bit sum would wrap to 2, yet
             // the archive must still be rejected.
             b.entries[0].offset = 0xFFFFFFF8;
         }),
         "data block outside the file"},
        {"huge entry count", changed([](ArchiveBuilder& b) { b.countOverride = 0x10000000; }),
         "entry count out of range"},
        {"count one above the table", changed([](ArchiveBuilder& b) {
             b.data += std::string(30, '\0'); // room for a second entry made of data bytes
             b.countOverride = 2;
         }),
         "entry 1"},
        {"huge header method length", patched({{4, '\xFF'}, {7, '\x7F'}}), "damaged header"},
        // The packed header size, after a method length of 0.
        {"huge header size", patched({{8, '\xFF'}, {11, '\x7F'}}), "damaged header"},
        {"unknown header method", changed([](ArchiveBuilder& b) { b.headerMethod = "Lzma"; }),
         "archiver method not found"},
        {"list emptier than its entries", changed([](ArchiveBuilder& b) { b.names.clear(); }),
         "name index out of range"},
        // The method list's count inside the stored header.
        {"huge list count", patched({{12, '\xFF'}, {13, '\xFF'}}), "damaged header"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string log;
        cResourceFile* source = OpenBytes(c.bytes, &log);
        // A damaged archive still gives a source, but one with no resources.
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->GetResources().empty());
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        // The singletons are kept between cases, so no case may leave "a" registered for the later
        // ones.
        EXPECT_EQ(FindProbe("a"), nullptr);
    }
}

TEST_F(ResourceArchiveTest, DamagedBlocksFailTheirLoadOnly)
{
    std::string truncated = ZlibBlock(std::string(500, 't'));
    // Dropping the last 5 bytes cuts off the end of the Zlib stream.
    truncated.resize(truncated.size() - 5);
    std::string huge = ZlibBlock("small");
    // The first four bytes, the unpacked size, become 0x0FFFFFFF.
    huge[0] = '\xFF';
    huge[1] = '\xFF';
    huge[2] = '\xFF';
    huge[3] = '\x0F';
    std::string lying = ZlibBlock("small");
    lying[0] = 6; // one byte more than the stream holds
    std::string emptyUnpacked = ZlibBlock("");

    ArchiveBuilder builder;
    // "Lzma" at index 2 lets the archive open but has no archiver, so only that block's load
    // fails.
    builder.methods = {"", "Zlib", "Lzma"};
    builder.names = {"truncated", "huge", "lying", "unknown", "empty", "good"};
    const std::vector<std::string> blocks = {truncated, huge, lying, ZlibBlock("x"), emptyUnpacked, ZlibBlock("ok")};
    const uint32_t methodOf[] = {1, 1, 1, 2, 1, 1};
    // The blocks are laid back to back, and each entry's offset is the data length before its
    // block.
    for (uint32_t i = 0; i < blocks.size(); ++i)
    {
        builder.entries.push_back({static_cast<uint32_t>(builder.data.size()),
                                   static_cast<uint32_t>(blocks[i].size()), 0, i, methodOf[i]});
        builder.data += blocks[i];
    }
    std::string log;
    cResourceFile* source = OpenBytes(builder.Build(), &log);
    // Opening succeeds with all six entries, because damage is found only when a block is loaded.
    ASSERT_EQ(source->GetResources().size(), 6u);

    const std::pair<const char*, const char*> failing[] = {{"truncated", "zlib uncompression failed"},
                                                           {"huge", "implausible unpacked size"},
                                                           {"lying", "zlib uncompression failed"},
                                                           {"unknown", "archiver method not found Lzma"},
                                                           {"empty", ""}};
    // An empty message is found in any log, so for "empty" only the count and the empty text are
    // checked.
    for (const auto& [name, message] : failing)
    {
        SCOPED_TRACE(name);
        cProbeResource* probe = FindProbe(name);
        ASSERT_NE(probe, nullptr);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(probe->Acquire(), 1) << "a failed load still counts";
        log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(message), std::string::npos) << log;
        EXPECT_TRUE(probe->text.empty());
        probe->Release();
    }
    cProbeResource* good = FindProbe("good");
    good->Acquire();
    EXPECT_EQ(good->text, "ok");
    good->Release();
}

TEST_F(ResourceArchiveTest, DamagedXmlTreeLoadsAnEmptyDocument)
{
    ArchiveBuilder builder;
    builder.kinds = {"xml"};
    builder.names = {"menu"};
    // Kind index 0 is now "xml", so the block is read as a binary XML tree.
    builder.data = std::string("\x04\x00\x00\x00menu\x00\x00\x00\x00\xFF\xFF\xFF\x7F", 16); // huge attribute count
    builder.entries = {{0, 16, 0, 0, 0}};
    OpenBytes(builder.Build());
    cXmlResource* menu = GetXmlResourceRegistry().Find("menu");
    ASSERT_NE(menu, nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(menu->Acquire(), 1);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("xml resource menu: damaged binary tree"), std::string::npos) << log;
    // The failed load leaves a root with no children and no attributes, and Acquire still returns
    // 1.
    EXPECT_EQ(menu->GetRoot().firstChild, nullptr);
    EXPECT_EQ(menu->GetRoot().firstAttribute, nullptr);
    menu->Release();
}

} // namespace
