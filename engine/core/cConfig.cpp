/*
 * Keeps every setting as text in a property table, with defaults set by the constructor. Owners
 * bind variables to names, and SetText then reaches those variables through the binders. Load
 * builds the profile folder from the application-data folder and "short_name", publishes it as the
 * log and engine directories, then lets the XML file's items replace the defaults through SetText.
 * Save writes only the bound names back. Errors the player must see go through a replaceable hook,
 * which writes to stderr by default.
 */
#include "engine/core/cConfig.h"

#include "engine/core/io/FileSystem.h"
#include "engine/core/properties/PropertyBinders.h"
#include "engine/core/io/cFileStream.h"
#include "engine/core/cLogger.h"
#include "engine/core/xml/cXmlDocument.h"

#include "platform/os/OsFileSystem.h"

#include <algorithm>
#include <unistd.h>

namespace {

// Writes the whole line with a single write call, and the result is ignored because there is
// nowhere left to report a failure; ("Disk full", "Error") gives "Error: Disk full\n".
void WriteToStderr(const std::string& text, const std::string& title)
{
    const std::string line = title + ": " + text + "\n";
    [[maybe_unused]] auto written = ::write(STDERR_FILENO, line.data(), line.size());
}

cConfig::MessageHook& Hook()
{
    // A function-local static, so the hook exists on first use whichever caller gets there first.
    static cConfig::MessageHook hook = WriteToStderr;
    return hook;
}

} // namespace

cConfig::cConfig()
{
    // These defaults exist before any owner binds, so Bind pushes them into the variable;
    // "short_name" has no default, so Load builds both folder and file name from the empty text
    // unless it is set earlier.
    SetText("music_volume", "0.7");
    SetText("sound_volume", "0.7");
    SetText("application_name", "");
    SetText("application_version", "");
    SetText("log", "true");
}

void cConfig::SetMessageHook(MessageHook hook)
{
    // A null hook is replaced by the default, so Load can always call the hook without testing it
    // first.
    Hook() = hook ? std::move(hook) : MessageHook(WriteToStderr);
}

void cConfig::SetText(const std::string& name, const std::string& text)
{
    m_values.SetText(name, text);
}

const std::string& cConfig::GetText(const std::string& name)
{
    // Cleared first: a name without a value must not read as whatever the previous read left here.
    m_scratch.clear();
    m_values.GetText(name, m_scratch);
    return m_scratch;
}

void cConfig::Bind(const std::string& name, cPropertyBinder* binder)
{
    // The linear search keeps each name once, so Save writes one item per name even after a
    // rebind; the table still receives the new binder.
    if (std::find(m_boundNames.begin(), m_boundNames.end(), name) == m_boundNames.end())
        m_boundNames.push_back(name);
    m_values.Bind(name, binder);
}

void cConfig::BindInt(const std::string& name, int32_t* variable)
{
    Bind(name, new cIntBinder(variable));
}

void cConfig::BindBool(const std::string& name, bool* variable)
{
    Bind(name, new cBoolBinder(variable));
}

void cConfig::BindFloat(const std::string& name, float* variable)
{
    Bind(name, new cFloatBinder(variable));
}

bool cConfig::Load()
{
    const std::string appData = GetAppDataFolder();
    // GetText returns the shared scratch text, so it is used up in this expression before the next
    // read replaces it.
    const std::string folder = JoinPath(JoinPath(appData, kCompanyFolderName), GetText("short_name"));
    // Without an application-data folder the path would start at the root of the file system.
    if (appData.empty() || !CreateDirectoryPath(folder))
    {
        LOG_ERROR("Can not create profile folder: %s", folder.c_str());
        Hook()("Can not create profile folder: " + folder, "Error");
        return false;
    }
    // Both paths are set only once the folder exists, so Save refuses to write when Load failed or
    // never ran.
    m_profileFolder = folder;
    m_filePath = JoinPath(folder, GetText("short_name") + ".xml");
    SetText("log_directory", folder);
    SetText("engine_directory", folder);
    ReadFile();
    return true;
}

void cConfig::ReadFile()
{
    // A first run has no file: the defaults, without the file layer's error line.
    if (!OsIsFile(m_filePath))
        return;
    cFileStream file(m_filePath, cFileStream::MODE_OPEN_EXISTING, cFileStream::ACCESS_READ, cFileStream::SHARE_READ);
    const std::vector<uint8_t> bytes = file.ReadAll();
    // The view points into `bytes`, which lives until the end of this function; a damaged file
    // only logs, and Load still returns true.
    if (!ReadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), m_filePath))
        LOG_WARNING("Configuration file %s is damaged; using the defaults", m_filePath.c_str());
}

bool cConfig::ReadText(std::string_view text, std::string_view source)
{
    cXmlDocument document;
    if (!document.ParseText(text, source))
        return false;
    // A foreign root returns true, so ReadFile does not report the file as damaged.
    if (document.root.name != "config")
        return true;
    // Every child is taken whatever its element name; a child without "id" stores under the empty
    // name, and one without "value" stores the empty text.
    for (const cXmlNode* item = document.root.firstChild; item; item = item->next)
        SetText(cXmlNode::GetAttributeString(item, "id", ""), cXmlNode::GetAttributeString(item, "value", ""));
    return true;
}

bool cConfig::Save()
{
    if (m_filePath.empty())
    {
        LOG_ERROR("Configuration not saved: there is no profile folder");
        return false;
    }
    cXmlDocument document("config");
    // Names only set, never bound (such as "log_directory"), are not saved, because Load
    // recomputes them.
    for (const auto& name : m_boundNames)
    {
        cXmlNode* item = document.root.CreateChild("item");
        item->AddAttribute("id")->value = name;
        // The scratch text is copied into the attribute before the next iteration's GetText
        // overwrites it.
        item->AddAttribute("value")->value = GetText(name);
    }
    return WriteFileAtomically(m_filePath, document.SaveToString());
}
