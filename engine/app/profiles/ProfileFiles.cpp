/*
 * Stores profiles as player files named by an encoding of the profile name, optionally framed as a
 * checksummed block. EncodeProfileFileName turns each UTF-8 byte of the name into its signed
 * decimal value. DecodeProfileFileName splits such a name back by a memoized backtracking search
 * and accepts it only when re-encoding gives the same text. Paths come from the engine directory
 * setting or the SaveSlots folder under the current directory. An empty folder yields an empty
 * path, which reads treat as a missing file and writes refuse.
 */
#include "engine/app/profiles/ProfileFiles.h"

#include "engine/app/profiles/cProfileManager.h"
#include "engine/app/profiles/cProfileSettingsStore.h"

#include "engine/core/io/StreamHelpers.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/io/cFileStream.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace
{
constexpr uint32_t kReadReserve = 1024 * 1024;

// Adler-32 of the whole buffer, whatever its current position.
uint32_t ChecksumOf(cMemoryStream& payload)
{
    return Adler32(payload.GetData(), payload.GetSize());
}

std::string WithTrailingSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}
} // namespace

// The layout is byte length, checksum, then the payload from its start; ReadChecksummedBlock
// expects exactly this.
void WriteChecksummedBlock(cMemoryStream& payload, cStream& file)
{
    StreamWriteU32(file, payload.GetSize());
    StreamWriteU32(file, ChecksumOf(payload));
    payload.Seek(0, cStream::ORIGIN_BEGIN);
    file.WriteFromStream(payload, cStream::kWholeStream);
}

bool ReadChecksummedBlock(cStream& file, cMemoryStream& payload)
{
    uint32_t length = 0;
    uint32_t checksum = 0;
    if (!StreamReadU32(file, length) || !StreamReadU32(file, checksum))
        return false;
    // Reserves 1 MiB and empties the buffer, so a reused stream holds only this block.
    payload.SetCapacity(kReadReserve);
    payload.SetSize(0);
    payload.Seek(0, cStream::ORIGIN_BEGIN);
    // The length is only trusted as far as the file goes: a larger one makes the container invalid.
    const uint32_t present = file.BytesLeft();
    payload.WriteFromStream(file, length < present ? length : present);
    // A file shorter than the stated length yields fewer bytes and fails here, as does any
    // corrupted byte.
    if (payload.GetSize() != length || ChecksumOf(payload) != checksum)
        return false;
    payload.Seek(0, cStream::ORIGIN_BEGIN);
    return true;
}

std::string EncodeProfileFileName(const std::u16string& name, bool withExtension)
{
    std::string encoded;
    // The signed char cast makes bytes above 127 negative. For example, "Ab" gives 65 and 98, so
    // "6598"; "é" is UTF-8 0xC3 0xA9, giving "-61-87".
    for (char byte : WideToUtf8(name))
        encoded += std::to_string(int(static_cast<signed char>(byte)));
    if (withExtension)
        encoded += ".profile";
    return encoded;
}

namespace
{
// Splits `text` from `at` into byte values, trying the shorter number first; `dead` marks offsets from which no
// split exists, so the search stays linear.
bool SplitEncodedBytes(const std::string& text, size_t at, std::string& bytes, std::vector<bool>& dead)
{
    if (at == text.size())
        return true;
    if (dead[at])
        return false;
    const bool negative = text[at] == '-';
    const size_t digitsAt = at + (negative ? 1 : 0);
    for (size_t length = 1; length <= 3 && digitsAt + length <= text.size(); ++length)
    {
        const std::string digits = text.substr(digitsAt, length);
        // A non-digit, such as the next '-', or a leading zero ends the lengths tried here.
        if (digits.find_first_not_of("0123456789") != std::string::npos || (length > 1 && digits[0] == '0'))
            break;
        const int value = negative ? -std::stoi(digits) : std::stoi(digits);
        // Only the values 32 to 127 and -128 to -1 decode, so a name holding control characters
        // never decodes. For example, "6598": "6" is below 32, so "65" is taken, then "98".
        if (negative ? value < -128 || value > -1 : value < 32 || value > 127)
            continue;
        bytes.push_back(static_cast<char>(value));
        if (SplitEncodedBytes(text, digitsAt + length, bytes, dead))
            return true;
        bytes.pop_back();
    }
    // Whether the rest of the text splits does not depend on the bytes before it, so every later
    // path reaching this offset fails at once.
    dead[at] = true;
    return false;
}
} // namespace

bool DecodeProfileFileName(const std::string& baseName, std::u16string& name)
{
    std::string bytes;
    std::vector<bool> dead(baseName.size(), false);
    if (baseName.empty() || !SplitEncodedBytes(baseName, 0, bytes, dead))
        return false;
    Utf8ToWide(bytes, name);
    // Requiring an exact re-encoding ties each accepted file name to exactly one profile name.
    return EncodeProfileFileName(name, false) == baseName;
}

bool IsStorableProfileName(const std::u16string& name)
{
    // ".profile" takes 8 bytes, leaving 247 for the digits, and an ASCII character costs two or
    // three of them.
    constexpr size_t kMaxFileNameBytes = 255;
    return EncodeProfileFileName(name, true).size() <= kMaxFileNameBytes;
}

std::string GetProfileFilePath(const std::u16string& name, bool inSaveSlots)
{
    // An empty folder gives an empty path; PlayerFileExists reports it missing and WritePlayerFile
    // refuses it.
    const std::string folder = inSaveSlots ? GetSaveSlotFolder() : GetEngineDirectory();
    if (folder.empty())
        return {};
    return folder + EncodeProfileFileName(name, true);
}

std::string GetEngineDirectory()
{
    // Without a profile folder the player files would land in the file-system root; there is no folder then.
    cProfileSettingsStore* store = cProfileManager::GetInstance()->GetSettingsStore();
    // An empty setting also stays empty in WithTrailingSlash, so it too means no folder.
    return store ? WithTrailingSlash(store->GetText("engine_directory")) : std::string();
}

std::string GetSaveSlotFolder()
{
    return WithTrailingSlash(GetCurrentDirectoryPath()) + "SaveSlots/";
}

bool PlayerFileExists(const std::string& path)
{
    // The error_code overload reports a failing check as false instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

bool ReadPlayerFile(const std::string& path, cMemoryStream& bytes)
{
    if (!PlayerFileExists(path))
        return false;
    cFileStream file(path, cFileStream::MODE_OPEN_EXISTING, cFileStream::ACCESS_READ, cFileStream::SHARE_READ);
    bytes.SetSize(0);
    bytes.Seek(0, cStream::ORIGIN_BEGIN);
    bytes.WriteFromStream(file, cStream::kWholeStream);
    bytes.Seek(0, cStream::ORIGIN_BEGIN);
    // A file that failed to open, or a read shorter than the file's size, is reported as a
    // failure.
    if (!file.IsOpen() || bytes.GetSize() != file.GetSize())
    {
        LOG_ERROR("Could not read player file %s", path.c_str());
        return false;
    }
    return true;
}

bool WritePlayerFile(const std::string& path, cMemoryStream& payload, bool checksummed)
{
    if (path.empty())
    {
        LOG_ERROR("Player file not written: no profile folder");
        return false;
    }
    cMemoryStream bytes;
    // Checksummed files get the length and checksum header; otherwise the payload is written as it
    // is, from its start.
    if (checksummed)
        WriteChecksummedBlock(payload, bytes);
    else
    {
        payload.Seek(0, cStream::ORIGIN_BEGIN);
        bytes.WriteFromStream(payload, cStream::kWholeStream);
    }
    return WriteFileAtomically(path, bytes.GetData(), bytes.GetSize());
}
