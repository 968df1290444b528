/*
 * Writes and reads the saved game's values, goals and maps, each reader the mirror of its writer's
 * byte order. The two templates serve every map: WriteMap puts the count, then each key and value;
 * ReadMap checks the count against the bytes left before reading any entry and rebuilds the map
 * from scratch. Each map kind passes its value's writer or reader and its value's smallest size.
 */
#include "game/progress/SaveGameIO.h"

#include "engine/core/io/StreamHelpers.h"
#include "engine/core/cLogger.h"

namespace
{
// The smallest encoding of each element: a string is at least its length field.
constexpr uint32_t kStringBytes = 4;
// Two 32-bit numbers: result, then tourists.
constexpr uint32_t kLocationBytes = 8;
constexpr uint32_t kBoolBytes = 1;
// Icon length, done byte, current, target and kind, text length: 4 + 1 + 4 + 4 + 4 + 4 = 21 bytes.
constexpr uint32_t kGoalBytes = kStringBytes + 1 + 4 + 4 + 4 + kStringBytes;
// A string list is at least its own count.
constexpr uint32_t kListBytes = 4;

template <class Value, class WriteValue>
void WriteMap(cStream& stream, const std::map<std::string, Value>& map, WriteValue writeValue)
{
    StreamWriteU32(stream, uint32_t(map.size()));
    for (const auto& [key, value] : map)
    {
        SaveWriteString(stream, key);
        writeValue(stream, value);
    }
}

template <class Value, class ReadValue>
bool ReadMap(cStream& stream, std::map<std::string, Value>& map, uint32_t minValueBytes, const char* what,
             ReadValue readValue)
{
    map.clear();
    uint32_t count = 0;
    // Each entry needs its key's length field plus the value's least bytes; a location entry, for
    // one, needs at least 4 + 8 = 12.
    if (!SaveReadCount(stream, kStringBytes + minValueBytes, count, what))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string key;
        // A fresh value per entry, so nothing of the previous entry carries over into a field the
        // reader leaves untouched.
        Value value{};
        if (!SaveReadString(stream, key) || !readValue(stream, value))
        {
            LOG_ERROR("Saved %s ends inside entry %u of %u", what, i, count);
            map.clear();
            return false;
        }
        map.insert_or_assign(std::move(key), std::move(value));
    }
    return true;
}

bool ReadLocation(cStream& stream, cLocationRecord& record)
{
    return StreamReadI32(stream, record.result) && StreamReadI32(stream, record.tourists);
}

void WriteLocation(cStream& stream, const cLocationRecord& record)
{
    StreamWriteI32(stream, record.result);
    StreamWriteI32(stream, record.tourists);
}
} // namespace

void SaveWriteInt(cStream& stream, int32_t value)
{
    StreamWriteI32(stream, value);
}

bool SaveReadInt(cStream& stream, int32_t& value)
{
    return StreamReadI32(stream, value);
}

bool SaveReadFloat(cStream& stream, float& value)
{
    return StreamReadFloat(stream, value);
}

void SaveWriteBool(cStream& stream, bool value)
{
    StreamWriteU8(stream, value ? 1 : 0);
}

bool SaveReadBool(cStream& stream, bool& value)
{
    uint8_t byte = 0;
    const bool read = StreamReadU8(stream, byte);
    // The value is set even when the read fails, then false, as the byte stays 0.
    value = byte != 0;
    return read;
}

void SaveWriteIntVector(cStream& stream, const std::vector<int32_t>& values)
{
    StreamWriteU32(stream, uint32_t(values.size()));
    for (int32_t value : values)
        StreamWriteI32(stream, value);
}

bool SaveReadIntVector(cStream& stream, std::vector<int32_t>& values)
{
    values.clear();
    uint32_t count = 0;
    // Four bytes an element, checked against the data left before any resize.
    if (!SaveReadCount(stream, 4, count, "number list"))
        return false;
    values.resize(count);
    // The count fits the bytes left, so every element is there.
    for (int32_t& value : values)
        StreamReadI32(stream, value);
    return true;
}

void SaveWriteGoal(cStream& stream, const cGoalRecord& goal)
{
    SaveWriteString(stream, goal.icon);
    // The order here is the one SaveReadGoal reads back; changing one without the other shifts
    // every later field.
    SaveWriteBool(stream, goal.done);
    StreamWriteU32(stream, goal.current);
    StreamWriteU32(stream, goal.target);
    StreamWriteI32(stream, goal.kind);
    SaveWriteString(stream, goal.textId);
}

bool SaveReadGoal(cStream& stream, cGoalRecord& goal)
{
    // The reads stop at the first one that fails, leaving the goal's later fields as they were.
    return SaveReadString(stream, goal.icon) && SaveReadBool(stream, goal.done) &&
           StreamReadU32(stream, goal.current) && StreamReadU32(stream, goal.target) &&
           StreamReadI32(stream, goal.kind) && SaveReadString(stream, goal.textId);
}

void SaveWriteLocationMap(cStream& stream, const std::map<std::string, cLocationRecord>& map)
{
    WriteMap(stream, map, WriteLocation);
}

bool SaveReadLocationMap(cStream& stream, std::map<std::string, cLocationRecord>& map)
{
    return ReadMap(stream, map, kLocationBytes, "location map", ReadLocation);
}

void SaveWriteBoolMap(cStream& stream, const std::map<std::string, bool>& map)
{
    // SaveWriteBool writes 1 or 0 as one byte, matching the reader's kBoolBytes.
    WriteMap(stream, map, SaveWriteBool);
}

bool SaveReadBoolMap(cStream& stream, std::map<std::string, bool>& map)
{
    return ReadMap(stream, map, kBoolBytes, "project map", SaveReadBool);
}

void SaveWriteGoalMap(cStream& stream, const std::map<std::string, cGoalRecord>& map)
{
    WriteMap(stream, map, SaveWriteGoal);
}

bool SaveReadGoalMap(cStream& stream, std::map<std::string, cGoalRecord>& map)
{
    return ReadMap(stream, map, kGoalBytes, "goal map", SaveReadGoal);
}

void SaveWriteStringMap(cStream& stream, const std::map<std::string, std::string>& map)
{
    WriteMap(stream, map, SaveWriteString);
}

bool SaveReadStringMap(cStream& stream, std::map<std::string, std::string>& map)
{
    return ReadMap(stream, map, kStringBytes, "text map", SaveReadString);
}

void SaveWriteStringListMap(cStream& stream, const std::map<std::string, std::vector<std::string>>& map)
{
    WriteMap(stream, map, SaveWriteStringVector);
}

bool SaveReadStringListMap(cStream& stream, std::map<std::string, std::vector<std::string>>& map)
{
    // A list map entry needs at least its key's length field and the list's count, 8 bytes.
    return ReadMap(stream, map, kListBytes, "list map", SaveReadStringVector);
}
