/*
 * Writes the "data" source and a localization source into the files my_data and my_localization
 * through the resource manager, either stored or compressed.
 */
#include "engine/core/ResourcePacking.h"

#include "engine/core/cFileStream.h"
#include "engine/core/cLogger.h"
#include "engine/core/cResourceManager.h"

namespace {

bool PackOne(const std::string& source, const std::string& output, int mode)
{
    cResourceManager* manager = cResourceManager::GetInstance();
    cFileStream target(output, cFileStream::MODE_CREATE, cFileStream::ACCESS_READ | cFileStream::ACCESS_WRITE,
                       cFileStream::SHARE_READ);
    // The source is checked only after the output has been opened.
    if (!target.IsOpen())
        return false; // the file layer has logged why
    if (!manager->FindResourceFile(source))
    {
        LOG_ERROR("Nothing to pack: the source %s is not open", source.c_str());
        return false;
    }
    if (!manager->SaveResourceFile(source, target, mode))
        return false;
    LOG_INFO("Packed %s into %s", source.c_str(), output.c_str());
    // A failed flush fails the pack even though the info line was already logged.
    return target.Flush();
}

} // namespace

bool PackResourceSources(const std::string& localizationSource, bool compress)
{
    const int mode = compress ? cResourceManager::SAVE_DEFAULT_METHOD : cResourceManager::SAVE_STORED;
    // Both sources are packed even when the first fails, so each one logs its own result.
    const bool data = PackOne("data", "my_data", mode);
    const bool localization = PackOne(localizationSource, "my_localization", mode);
    return data && localization;
}
