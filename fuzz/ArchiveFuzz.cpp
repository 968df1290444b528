// Opens the input as an "RDFZ" archive source and loads every resource in it.
#include "engine/core/SingletoneBase.h"
#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceFile.h"
#include "engine/core/resources/cResourceManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// mkstemp creates one temporary file per process, on the first call only, and every later input
// reuses its path; the run aborts when the file cannot be made.
const std::string& ArchivePath()
{
    static const std::string path = [] {
        char pattern[] = "/tmp/fuzz_archive_XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0)
            std::abort();
        close(fd);
        return std::string(pattern);
    }();
    return path;
}

void RemoveArchive()
{
    std::remove(ArchivePath().c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The removal is registered with atexit once, when this static is first initialised.
    static const bool once = [] { return std::atexit(RemoveArchive) == 0; }();
    (void)once;
    // Each input overwrites the same file, since "wb" truncates it.
    FILE* file = std::fopen(ArchivePath().c_str(), "wb");
    if (!file)
        return 0;
    if (size)
        std::fwrite(data, 1, size, file);
    std::fclose(file);

    cResourceManager* manager = cResourceManager::GetInstance();
    manager->AddResourceFile(ArchivePath());
    // Null when the manager did not register the file as a source.
    if (cResourceFile* source = manager->FindResourceFile(ArchivePath()))
    {
        for (const auto& resource : source->GetResources())
        {
            resource->Acquire();
            resource->Release();
        }
    }
    // Destroys every singleton, so the next input starts with a fresh resource manager.
    SingletoneBase::DestroyAll();
    return 0;
}
