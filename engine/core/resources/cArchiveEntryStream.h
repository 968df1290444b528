#pragma once

#include "engine/core/io/cSubStream.h"

// The window of one archive entry. All entries of an archive share its file stream, so every read (a seek of
// the shared file and the read itself) happens under the resource manager's lock; the position is per entry.
class cArchiveEntryStream : public cSubStream
{
public:
    cArchiveEntryStream(cStream& archive, uint32_t start, uint32_t length);

    uint32_t Read(void* buffer, uint32_t count) override;
};
