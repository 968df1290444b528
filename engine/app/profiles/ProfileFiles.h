#pragma once

#include <string>

class cMemoryStream;
class cStream;

// The checksummed container of player data: u32 payload length, u32 Adler-32 of the payload, the payload.
void WriteChecksummedBlock(cMemoryStream& payload, cStream& file);
// True when the file holds a whole, intact container; the payload is then in the memory stream at position 0.
bool ReadChecksummedBlock(cStream& file, cMemoryStream& payload);

// Player names become file names only through this encoding: each UTF-8 byte as its signed decimal value, so
// the result holds nothing but digits and minus signs.
std::string EncodeProfileFileName(const std::u16string& name, bool withExtension);
// Whether the player's file name fits in one file-system name (255 bytes): each byte of the name takes up to
// four characters there, so long names, and sooner names in other scripts, would have no file to be saved in.
bool IsStorableProfileName(const std::u16string& name);
// The player name a file's base name stands for, so that a lost list can be rebuilt from the files on disk. The
// encoding has no separators; the split is searched for among bytes a name can hold (32..127 and the negative
// bytes of UTF-8), and only a name whose encoding gives the base name back counts. False when none does.
bool DecodeProfileFileName(const std::string& baseName, std::u16string& name);
// The folder (engine directory or save-slot folder) followed by the encoded name; empty when the folder is unknown.
std::string GetProfileFilePath(const std::u16string& name, bool inSaveSlots);
// The configuration's "engine_directory" with a trailing "/"; empty when the configuration has no such folder.
std::string GetEngineDirectory();
// The current folder followed by "/SaveSlots/".
std::string GetSaveSlotFolder();

// Whether a regular file exists at the path.
bool PlayerFileExists(const std::string& path);
// Reads the whole file into the memory stream (position 0). False, with a log line, when it cannot be read.
bool ReadPlayerFile(const std::string& path, cMemoryStream& bytes);
// Replaces the file atomically with the payload, wrapped in the container when asked. A failed write keeps the
// old file and is logged.
bool WritePlayerFile(const std::string& path, cMemoryStream& payload, bool checksummed);
