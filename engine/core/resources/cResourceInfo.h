#pragma once

#include "engine/core/cCountedRef.h"

#include <string>

class cStream;
class cMemoryStream;

// Where a resource's stored bytes are: a shared stream (an archive entry), or a file path (a folder file, or
// the resource list that declares the resource), with the name of the compression method ("" = stored).
// Copies share the stream; the stream goes with its last reference.
class cResourceInfo
{
public:
    // Fills target with the unpacked stored bytes, positioned at its start; false when there are none to
    // read or they could not be unpacked.
    bool ReadData(cMemoryStream& target);
    // The stream of the stored bytes, opening the file at `path` on first use; null when there is neither.
    cStream* GetStream();
    // Stored size: the stream's size (packed, for an archive entry), else the file's size, else 0.
    int GetSize() const;
    // Replaces the stream by a new counted reference that owns the given stream.
    void SetStream(cStream* newStream);

    cCountedRef<cStream> stream;
    std::string path;
    std::string method;
    bool declaredInList = false;
};
