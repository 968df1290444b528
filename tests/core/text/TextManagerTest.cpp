/*
 * Exercises cTextManager and cTextResource, which turn XML text declarations into a tChapterTable
 * that maps chapter, section and phrase names to UTF-16 texts. The fixture writes XML into a
 * temporary folder and registers it by name with cResourceManager. SingletoneBase::DestroyAll runs
 * around each test so every test starts with fresh singletons. LoadTexts reads the groups under
 * the "common" entry of the "texts" list, then applies the listed platform groups on top. Text
 * resources declared in .resource files are filled from their declaration or from a stored binary
 * table, and must come back equal after being packed into an archive.
 */
#include "engine/core/io/cFileStream.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceFile.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/text/cTextManager.h"
#include "engine/core/text/cTextResource.h"
#include "tests/support/TestStreams.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Named groups under "common" are chapters and named groups below them are sections. Phrases at
// any depth below a section belong to that section. A missing name or text becomes "def", and
// nameless chapter-level groups lead into the default chapter and section. Elements other than
// group and phrase are skipped.
const char* const kTexts = R"xml(<root>
  <group>
    <other name="ignored"/>
    <list name="texts">
      <group name="common">
        <group name="ui">
          <group name="menu">
            <phrase name="start" text="Start"/>
            <phrase name="quit" text="Quit"/>
            <phrase name="lines" text="one\ntwo"/>
            <phrase name="entity" text="one&#xA;two"/>
            <phrase name="crlf" text="one&#xD;&#xA;two"/>
            <phrase text="no name"/>
            <phrase name="no_text"/>
            <group name="ignored_name">
              <phrase name="nested" text="deep"/>
              <group><phrase name="deeper" text="deeper still"/></group>
            </group>
            <note name="skipped" text="not a phrase"/>
          </group>
        </group>
        <group>
          <group><phrase name="game_title" text="Frost &amp; Snow"/></group>
        </group>
        <other name="not_a_chapter"><group name="x"><phrase name="y" text="z"/></group></other>
      </group>
      <group name="pc">
        <group name="ui">
          <group name="menu"><phrase name="quit" text="Quit to desktop"/></group>
        </group>
      </group>
      <group name="mac">
        <group name="ui">
          <group name="menu"><phrase name="quit" text="Quit (mac)"/></group>
        </group>
      </group>
    </list>
  </group>
</root>)xml";

class TextManagerTest : public ::testing::Test
{
protected:
    // Clears singletons left by an earlier test so the managers start empty.
    void SetUp() override { SingletoneBase::DestroyAll(); }
    void TearDown() override
    {
        // Registered names are dropped before the owning pointers free the resources, and the
        // singletons are destroyed last.
        for (auto& resource : m_resources)
            resource->UnregisterName();
        m_resources.clear();
        SingletoneBase::DestroyAll();
    }

    // An "xml" resource of the text, read from a file as a folder source would.
    cXmlHandle Xml(const std::string& name, const std::string& text)
    {
        cResourceInfo info;
        // The XML is written to a real file and its path put in the info, and the returned handle
        // finds the resource by its registered name.
        info.path = m_dir.Write(name + ".xml", text).string();
        m_resources.emplace_back(cResourceManager::GetInstance()->CreateResource("xml", name, info));
        m_resources.back()->RegisterName();
        return cXmlHandle(name);
    }

    cTextManager* Texts() { return cTextManager::GetInstance(); }

    TempDir m_dir;
    std::vector<std::unique_ptr<cResource>> m_resources;
};

TEST_F(TextManagerTest, CommonTextsWithThePlatformsOverrides)
{
    ASSERT_TRUE(Texts()->LoadTexts(Xml("texts", kTexts), "pc"));
    // Keys are chapter/section/phrase, with backslash accepted as a separator. "quit" shows the pc
    // override. The three line-feed spellings all become one '\n'. Keys that name skipped
    // elements, miss a part or end with an empty phrase give an empty text.
    const std::pair<const char*, std::u16string> cases[] = {
        {"ui/menu/start", u"Start"},
        {"ui\\menu\\start", u"Start"},
        {"ui/menu/quit", u"Quit to desktop"},
        {"ui/menu/lines", u"one\ntwo"},
        {"ui/menu/entity", u"one\ntwo"},
        {"ui/menu/crlf", u"one\ntwo"},
        {"ui/menu/def", u"no name"},
        {"ui/menu/no_text", u"def"},
        {"ui/menu/nested", u"deep"},
        {"ui/menu/deeper", u"deeper still"},
        {"ui/menu/skipped", u""},
        {"game_title", u"Frost & Snow"},
        {"x/y", u""},
        {"ui/menu/", u""},
        {"", u""},
        {"menu/start", u""},
        {"ui/other/start", u""},
    };
    for (const auto& [key, text] : cases)
        EXPECT_EQ(Texts()->GetText(key), text) << key;
    // FindText takes the three key parts separately instead of one joined key.
    EXPECT_EQ(Texts()->FindText("ui", "menu", "start"), u"Start");
}

TEST_F(TextManagerTest, PlatformListIsSplitAndAppliedInOrder)
{
    cXmlHandle xml = Xml("texts", kTexts);
    // Platforms apply in list order, so with "mac, pc" the pc text wins and with "pc,mac,unknown"
    // the mac text wins. An unknown platform is ignored, which leaves the common text when it is
    // the only name. Each round destroys the singletons and registers a fresh XML resource under a
    // new name.
    ASSERT_TRUE(Texts()->LoadTexts(xml, "mac, pc"));
    EXPECT_EQ(Texts()->GetText("ui/menu/quit"), u"Quit to desktop");
    SingletoneBase::DestroyAll();
    xml = Xml("again", kTexts);
    ASSERT_TRUE(Texts()->LoadTexts(xml, "pc,mac,unknown"));
    EXPECT_EQ(Texts()->GetText("ui/menu/quit"), u"Quit (mac)");
    SingletoneBase::DestroyAll();
    xml = Xml("none", kTexts);
    ASSERT_TRUE(Texts()->LoadTexts(xml, "unknown"));
    EXPECT_EQ(Texts()->GetText("ui/menu/quit"), u"Quit") << "common only";
}

TEST_F(TextManagerTest, EmptyPlatformListMakesThePlatformGroupsChapters)
{
    // With no platforms, the common, pc and mac groups are all read as chapters, so
    // "ui/menu/start" finds nothing. Inside pc, the ui group is a section and menu only holds its
    // phrases, giving the key "pc/ui/quit".
    ASSERT_TRUE(Texts()->LoadTexts(Xml("texts", kTexts), ""));
    EXPECT_EQ(Texts()->GetText("ui/menu/start"), u"");
    const tChapterTable& chapters = Texts()->GetChapters();
    ASSERT_EQ(chapters.size(), 3u);
    EXPECT_TRUE(chapters.count("common"));
    EXPECT_TRUE(chapters.count("pc"));
    EXPECT_TRUE(chapters.count("mac"));
    // Their "group" children are sections; the phrases under those sections' groups are read as phrases.
    EXPECT_EQ(Texts()->GetText("pc/ui/quit"), u"Quit to desktop");
}

TEST_F(TextManagerTest, FailsOnlyWithoutResourceOrGroup)
{
    // Only a null handle or a root without a group child fails; a group with no texts list
    // succeeds and leaves no chapters.
    EXPECT_FALSE(Texts()->LoadTexts(cXmlHandle(), "pc"));
    EXPECT_FALSE(Texts()->LoadTexts(Xml("nogroup", "<root><texts/></root>"), "pc"));
    EXPECT_TRUE(Texts()->LoadTexts(Xml("notexts", "<root><group><x name=\"other\"/></group></root>"), "pc"));
    EXPECT_TRUE(Texts()->GetChapters().empty());
}

TEST_F(TextManagerTest, FurtherResourcesAddToTheTables)
{
    ASSERT_TRUE(Texts()->LoadTexts(Xml("texts", kTexts), "pc"));
    // The second XML uses the tags t and g, so the list and the common entry are matched by their
    // name attribute, not their tag. Its phrases overwrite same keys and add new ones, and other
    // phrases stay.
    ASSERT_TRUE(Texts()->LoadTexts(
        Xml("more", "<r><group><t name=\"texts\"><g name=\"common\"><group name=\"ui\"><group name=\"menu\">"
                    "<phrase name=\"start\" text=\"Go\"/><phrase name=\"extra\" text=\"More\"/>"
                    "</group></group></g></t></group></r>"),
        "pc"));
    EXPECT_EQ(Texts()->GetText("ui/menu/start"), u"Go");
    EXPECT_EQ(Texts()->GetText("ui/menu/extra"), u"More");
    EXPECT_EQ(Texts()->GetText("ui/menu/quit"), u"Quit to desktop");
}

TEST_F(TextManagerTest, DestroyedManagerStartsEmpty)
{
    ASSERT_TRUE(Texts()->LoadTexts(Xml("texts", kTexts), "pc"));
    SingletoneBase::DestroyAll();
    // After DestroyAll, GetInstance builds a new manager with empty tables.
    EXPECT_EQ(Texts()->GetText("ui/menu/start"), u"");
}

TEST_F(TextManagerTest, ManagerRegistersTheTextResourceKind)
{
    // Creating the manager first registers the "text_resource" kind that CreateResource needs
    // here.
    Texts();
    std::unique_ptr<cResource> made(
        cResourceManager::GetInstance()->CreateResource("text_resource", "t", cResourceInfo()));
    EXPECT_STREQ(made->GetTypeName(), "text_resource");
    EXPECT_NE(dynamic_cast<cTextResource*>(made.get()), nullptr);
}

// In a declaration, phrases sit directly in section elements inside chapter elements. A nameless
// chapter or section is "default", and a phrase without attributes is def/def. Phrases inside any
// other element are not read, and the doubly escaped entity stays literal text.
const char* const kDeclaredTexts = R"xml(<list>
  <resource name="Words" type="text_resource">
    <chapter name="ui">
      <section name="menu">
        <phrase name="start" text="Start\nnow"/>
        <phrase name="entity" text="a&amp;#xA;b"/>
        <phrase/>
        <group><phrase name="hidden" text="not read"/></group>
      </section>
      <section><phrase name="p" text="in default"/></section>
    </chapter>
    <chapter><section name="s"><phrase name="q" text="x"/></section></chapter>
  </resource>
</list>)xml";

TEST_F(TextManagerTest, DeclaredTextResourceSurvivesTheArchive)
{
    m_dir.Write("data/Texts.resource", kDeclaredTexts);
    Texts();
    // Texts() runs first so that reading the folder's Texts.resource can create the declared
    // "Words" text resource.
    cResourceManager::GetInstance()->AddResourceFile(m_dir.Str() + "/data");
    tChapterTable declared;
    {
        cTextResourceHandle handle("Words");
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle->GetText("ui/menu/start"), u"Start\nnow");
        EXPECT_EQ(handle->GetText("ui/menu/entity"), u"a&#xA;b") << "declarations keep the entity form";
        EXPECT_EQ(handle->GetText("ui/menu/def"), u"def");
        EXPECT_EQ(handle->GetText("ui/menu/hidden"), u"");
        EXPECT_EQ(handle->GetText("ui/default/p"), u"in default");
        EXPECT_EQ(handle->GetText("default/s/q"), u"x");
        EXPECT_EQ(Texts()->GetText("ui/menu/start"), u"") << "the manager does not read text resources";
        // The tables are copied before the handle is released, for comparison with the archived
        // copy.
        declared = handle->GetChapters();
    }

    const std::string archive = (m_dir.Path() / "packed").string();
    {
        cFileStream out(archive, cFileStream::MODE_CREATE, cFileStream::ACCESS_READ | cFileStream::ACCESS_WRITE,
                        cFileStream::SHARE_READ);
        // The folder's resources are packed into the archive stream; after DestroyAll the archive
        // alone must yield equal tables.
        ASSERT_TRUE(cResourceManager::GetInstance()->SaveResourceFile(m_dir.Str() + "/data", out, 0));
    }
    SingletoneBase::DestroyAll();
    Texts();
    cResourceManager::GetInstance()->AddResourceFile(archive);
    cTextResourceHandle packed("Words");
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->GetChapters(), declared);
}

TEST_F(TextManagerTest, RepackingAnArchiveKeepsItsTextTables)
{
    m_dir.Write("data/Texts.resource", kDeclaredTexts);
    Texts();
    // Packs a source, folder or archive, into a new file in the temporary folder and returns that
    // file's path.
    const auto pack = [this](const std::string& source, const std::string& name) {
        const std::string archive = (m_dir.Path() / name).string();
        cFileStream out(archive, cFileStream::MODE_CREATE, cFileStream::ACCESS_READ | cFileStream::ACCESS_WRITE,
                        cFileStream::SHARE_READ);
        EXPECT_TRUE(cResourceManager::GetInstance()->SaveResourceFile(source, out, 2));
        return archive;
    };
    cResourceManager::GetInstance()->AddResourceFile(m_dir.Str() + "/data");
    const std::string first = pack(m_dir.Str() + "/data", "first");
    SingletoneBase::DestroyAll();
    Texts();
    // An archive is a source like a folder, so packing it again must give the same tables, not empty ones.
    cResourceManager::GetInstance()->AddResourceFile(first);
    const std::string second = pack(first, "second");
    SingletoneBase::DestroyAll();
    Texts();
    cResourceManager::GetInstance()->AddResourceFile(second);
    cTextResourceHandle repacked("Words");
    ASSERT_TRUE(repacked);
    EXPECT_EQ(repacked->GetText("ui/menu/start"), u"Start\nnow");
    EXPECT_EQ(repacked->GetText("default/s/q"), u"x");
}

// Builds a text resource whose stream holds the given bytes, the form a stored table takes.
cResource* MakeTextResource(const std::string& bytes)
{
    cResourceInfo info;
    auto* stream = new cMemoryStream();
    stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    info.SetStream(stream);
    return CreateTextResource("t", info);
}

TEST_F(TextManagerTest, TextResourceLoadsItsStoredTableOnce)
{
    tChapterTable chapters;
    chapters["c"]["s"]["p"] = u"stored";
    cMemoryStream table;
    WriteTextChapters(table, chapters);
    std::unique_ptr<cResource> made(MakeTextResource(BytesOf(table)));
    auto* text = static_cast<cTextResource*>(made.get());
    cXmlNode declaration("resource");
    declaration.AppendChild("chapter")->AppendChild("section")->AppendChild("phrase");
    // The declaration gives one nameless chapter, section and phrase, so it loads as
    // default/default/def = "def". Load keeps a table that already has a chapter instead of
    // reading the stored one. Once Unload has cleared it, the next Load reads the stored table,
    // and ReadRawData returns those bytes unchanged.
    text->LoadFromXml(&declaration);
    EXPECT_TRUE(text->Load());
    EXPECT_EQ(text->GetText("default/default/def"), u"def");
    EXPECT_EQ(text->GetText("c/s/p"), u"") << "tables that hold a chapter read nothing";
    EXPECT_TRUE(text->Unload());
    EXPECT_TRUE(text->GetChapters().empty());
    EXPECT_TRUE(text->Load());
    EXPECT_EQ(text->GetText("c/s/p"), u"stored");
    cMemoryStream raw;
    text->ReadRawData(raw);
    EXPECT_EQ(BytesOf(raw), BytesOf(table));
}

TEST_F(TextManagerTest, DamagedStoredTableStillLoadsWithWhatWasWhole)
{
    // A resource without a stream still loads, with empty tables.
    std::unique_ptr<cResource> unreadable(CreateTextResource("t", cResourceInfo()));
    EXPECT_TRUE(unreadable->Load());
    std::unique_ptr<cResource> damaged(MakeTextResource(std::string("\x05\0\0\0\x01\0\0\0c\x09", 10)));
    testing::internal::CaptureStderr();
    // Load still succeeds on damaged bytes and writes a "Text table" message to stderr. It keeps
    // chapter "c", the part read whole, with no sections.
    EXPECT_TRUE(damaged->Load());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Text table"), std::string::npos);
    const tChapterTable& kept = static_cast<cTextResource*>(damaged.get())->GetChapters();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept.at("c").empty());
}

} // namespace
