#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

// The modules (executable and shared objects) mapped into a process, read from /proc/<pid>/maps with open/read
// only, so the fault path can use it: no allocation, no loader lock.

constexpr size_t kModulePathMax = 256;

struct cLoadedModule
{
    uint64_t base = 0;            // lowest address of the module's first mapping: its handle
    char path[kModulePathMax] = {}; // file name, cut to fit
};

// Lists the modules of a process (0 = this one). count receives the number of modules in every case where the
// map could be read. A capacity of 0 only counts (modules may be null). When the capacity is too small the result
// is false with errno ENOBUFS (the first capacity modules are filled); when the map cannot be read, false with the
// error of the open or read.
bool ListLoadedModules(pid_t processId, size_t capacity, cLoadedModule* modules, size_t& count);

// The part of a path after its last "/" or "\".
const char* ModuleBaseName(const char* path);

// Lookups over a snapshot of this process's mappings, taken by RefreshModuleTable and kept until the next refresh.
// False when the snapshot could not be taken.
bool RefreshModuleTable();
// The module that holds the address; null when none does (or no snapshot exists).
const cLoadedModule* FindModuleByAddress(uint64_t address);
// The file name of the main executable; empty when unknown.
const char* MainModulePath();
