#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A file's bytes mapped read-only into memory, so that readers take them in place: no system call and no copy per
// read. Reading a page that the file no longer reaches faults, so only files nothing writes while the program runs
// are mapped (the packed archives of the content).
class cOsMappedFile
{
public:
    cOsMappedFile() = default;
    ~cOsMappedFile();
    cOsMappedFile(const cOsMappedFile&) = delete;
    cOsMappedFile& operator=(const cOsMappedFile&) = delete;

    // Maps the whole file (paths may use "\" as well). False, with nothing mapped, when the file cannot be opened
    // or mapped or is empty.
    bool Map(const std::string& path);
    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    void Unmap();

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
};
