#include "engine/core/resources/ResourcePacking.h"

#include "engine/core/io/FileSystem.h"
#include "engine/core/io/cFileStream.h"
#include "engine/core/cLogger.h"
#include "engine/core/resources/cResourceManager.h"

namespace {

// Writes the archive next to its final name and moves it there only when complete: a pack that fails
// half-way keeps the previous archive instead of leaving a cut one behind.
bool WriteArchive(const std::string& source, const std::string& output, int mode)
{
    const std::string part = output + ".part";
    bool written = false;
    {
        cFileStream target(part, cFileStream::MODE_CREATE, cFileStream::ACCESS_READ | cFileStream::ACCESS_WRITE,
                           cFileStream::SHARE_READ);
        if (!target.IsOpen())
            return false; // the file layer has logged why
        written = cResourceManager::GetInstance()->SaveResourceFile(source, target, mode) && target.Flush();
    }
    if (written && MoveFileByCopy(part, output))
        return true;
    LOG_ERROR("Packing %s failed; %s is left as it was", source.c_str(), output.c_str());
    RemoveFile(part);
    return false;
}

bool PackOne(const std::string& source, const std::string& output, int mode)
{
    if (!cResourceManager::GetInstance()->FindResourceFile(source))
    {
        LOG_ERROR("Nothing to pack: the source %s is not open", source.c_str());
        return false;
    }
    if (!WriteArchive(source, output, mode))
        return false;
    LOG_INFO("Packed %s into %s", source.c_str(), output.c_str());
    return true;
}

} // namespace

bool PackResourceSources(const std::string& localizationSource, bool compress)
{
    const int mode = compress ? cResourceManager::SAVE_DEFAULT_METHOD : cResourceManager::SAVE_STORED;
    const bool data = PackOne("data", "my_data", mode);
    const bool localization = PackOne(localizationSource, "my_localization", mode);
    return data && localization;
}
