/*
 * Shared helpers for the profile tests. `cMapSettingsStore` stands in for the configuration store,
 * `cTestProfile` saves its game as one string, `cRecordingListener` logs registry calls, and
 * `FileSizeLimit` makes writes fail as on a full disk. ProfileTest destroys every singleton before
 * and after each test and points a new manager at a temp-folder engine directory through the map
 * store. Tests may only call Manager() after SetUp has installed the store, and Init's factory is
 * what makes the cast in Current() valid.
 */
#pragma once

#include "engine/app/profiles/cProfile.h"
#include "engine/app/profiles/cProfileListener.h"
#include "engine/app/profiles/cProfileManager.h"
#include "engine/app/profiles/cProfileSettingsStore.h"
#include "engine/core/SingletoneBase.h"
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/io/cStream.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

// Settings kept in a map, standing in for the configuration store's texts.
class cMapSettingsStore : public cProfileSettingsStore
{
public:
    // An unset name reads as empty text and is not inserted, unlike `values[name]`.
    std::string GetText(const std::string& name) override
    {
        const auto found = values.find(name);
        return found == values.end() ? std::string() : found->second;
    }
    void SetText(const std::string& name, const std::string& text) override { values[name] = text; }

    std::map<std::string, std::string> values;
};

// A game profile class whose saved game is one string.
class cTestProfile : public cProfile
{
public:
    void WriteGameData(cStream& stream) override { SaveWriteString(stream, gameData); }
    bool ReadGameData(cStream& stream, int gameRevision) override
    {
        readRevision = gameRevision;
        // The read result is returned, so a truncated game string makes the whole load fail.
        return SaveReadString(stream, gameData);
    }
    // Counted so tests can tell whether applying or selecting the profile reached it.
    void OnBecameCurrent() override { ++becameCurrent; }

    std::string gameData;
    // -100 marks that ReadGameData was never called.
    int readRevision = -100;
    int becameCurrent = 0;
};

// A listener whose block is its text; it records what the registry asks of it.
class cRecordingListener : public cProfileListener
{
public:
    // The text is sized to the whole stream, so a listener block must hold exactly the text; an
    // empty block leaves the text empty and reads nothing.
    void Load(const std::u16string&, cStream& stream, int version) override
    {
        calls.push_back("load");
        loadedVersion = version;
        text.assign(stream.GetSize(), '\0');
        if (!text.empty())
            stream.Read(text.data(), uint32_t(text.size()));
    }
    // An empty text writes no bytes, giving an empty block.
    void Save(const std::u16string&, cStream& stream) override
    {
        calls.push_back("save");
        if (!text.empty())
            stream.Write(text.data(), uint32_t(text.size()));
    }
    void Clear(const std::u16string&) override
    {
        calls.push_back("clear");
        text.clear();
    }

    std::string text;
    int loadedVersion = -1;
    std::vector<std::string> calls;
};

// Reads the whole file as raw bytes; a missing file gives an empty string.
inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file-size limit makes every write past it fail as a full disk would, also for root.
class FileSizeLimit
{
public:
    // SIGXFSZ is ignored so that a write past the limit fails with an error instead of terminating
    // the process. Only the soft limit is lowered, so the old limit can be put back.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the old limit and the old handler; the object must not outlive the test that relies
    // on the limit.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// A fresh profile manager whose engine directory is a temp folder.
class ProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Singletons left over from earlier code are destroyed so each test starts with a new
        // manager.
        SingletoneBase::DestroyAll();
        // Pointing `engine_directory` at the temp folder keeps every profile file inside it; the
        // volume and video texts are the defaults that new profiles read.
        settings.values = {{"engine_directory", dir.Str()},
                           {"sound_volume", "0.7"},
                           {"music_volume", "0.7"},
                           {"video.window", "true"},
                           {"video.widescreen", "false"}};
        // The manager only holds a pointer to the store, so `settings` must outlive it; TearDown
        // destroys the manager first.
        Manager()->SetSettingsStore(&settings);
    }
    void TearDown() override { SingletoneBase::DestroyAll(); }

    static cProfileManager* Manager() { return cProfileManager::GetInstance(); }
    // Compatibility version 10 is the default; the factory builds `cTestProfile` objects, which
    // the cast in Current() depends on.
    void Init(int compatibilityVersion = 10)
    {
        Manager()->Init([] { return std::make_unique<cTestProfile>(); }, nullptr, compatibilityVersion, 0);
    }
    static cTestProfile* Current() { return static_cast<cTestProfile*>(Manager()->GetCurrentProfile()); }
    static std::vector<std::u16string> ListedNames()
    {
        std::vector<std::u16string> names;
        Manager()->GetProfileNames(names);
        return names;
    }
    std::filesystem::path InDir(const std::string& name) const { return dir.Path() / name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(InDir(name)); }
    // Overwriting lets a test copy a fixture over a file that already exists.
    void CopyFixture(const std::string& fixture, const std::string& name) const
    {
        std::filesystem::copy_file(FixturePath("profiles/" + fixture), InDir(name),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    TempDir dir;
    cMapSettingsStore settings;
};
