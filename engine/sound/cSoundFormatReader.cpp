/*
 * Cursor moves shared by readers: both clear ended, and Rewind also returns to the data start and
 * zeroes bytes.
 */
#include "engine/sound/cSoundFormatReader.h"

void cSoundFormatReader::Rewind(cSoundCursor& cursor) const
{
    cursor.ended = false;
    cursor.position = m_dataStart;
    cursor.bytes = 0;
}

void cSoundFormatReader::SetPosition(cSoundCursor& cursor, int64_t frame)
{
    cursor.position = frame;
    cursor.ended = false;
}
