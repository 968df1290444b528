#pragma once

#include <memory>
#include <mutex>

class cStream;

// The bytes of one movie file, shared by every track decoder of every decoder pair of the movie (and kept alive
// by them, so a pair may outlive the movie stream that made it). The read lock makes each chunk read (seek plus
// read) atomic: video decodes on the main thread, sound on the service thread.
struct sMovieSource
{
    std::unique_ptr<cStream> stream;
    std::mutex readLock;
};
