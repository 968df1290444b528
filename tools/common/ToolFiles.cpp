#include "tools/common/ToolFiles.h"

#include <cstdio>
#include <fstream>

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    // Block by block straight into the bytes: a stream iterator costs calls per byte, seconds for a font in an
    // unoptimised build.
    constexpr size_t kBlock = size_t(1) << 16;
    bytes.clear();
    while (file)
    {
        const size_t had = bytes.size();
        bytes.resize(had + kBlock);
        file.read(reinterpret_cast<char*>(bytes.data() + had), std::streamsize(kBlock));
        bytes.resize(had + size_t(file.gcount()));
    }
    return !file.bad();
}

bool ReplaceFileWith(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (out && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}
