/*
 * A file-level cell box that PublishFieldCellBox overwrites and GetFieldCellBox returns by
 * reference.
 */
#include "game/buildings/FieldCellBox.h"

#include "engine/core/geometry/cBoundingBox.h"

namespace {

cBoundingBox g_cellBox;

} // namespace

const cBoundingBox& GetFieldCellBox()
{
    return g_cellBox;
}

void PublishFieldCellBox(const cBoundingBox& box)
{
    g_cellBox = box;
}
