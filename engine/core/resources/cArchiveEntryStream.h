#pragma once

#include "engine/core/io/cSubStream.h"

#include <cstdint>

// The window of one archive entry. All entries of an archive share its file stream, so every read (a seek of
// the shared file and the read itself) happens under the resource manager's lock; the position is per entry.
// Where the archive is mapped into memory, the entry reads from the mapping instead: its bytes are there for
// readers to take in place, and reads need neither the file nor the lock.
class cArchiveEntryStream : public cSubStream
{
public:
    // `mapped`: the entry's first byte in the archive's mapping, or null to read through the file.
    cArchiveEntryStream(cStream& archive, uint32_t start, uint32_t length, const uint8_t* mapped = nullptr);

    uint32_t Read(void* buffer, uint32_t count) override;
    const uint8_t* BytesInMemory() const override { return m_mapped; }

private:
    const uint8_t* m_mapped;
};
