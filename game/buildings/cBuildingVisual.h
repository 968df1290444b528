#pragma once

#include "engine/core/geometry/cBoundingBox.h"
#include "engine/scene/drawables/cGameGeometry.h"

#include <cstdint>
#include <string>

class cSceneTreeResource;
struct cBuildingType;

// The layer every building shares between the "geometry" kind and the building's life cycle: its footprint in
// whole field cells, and the progress bar whose "build" animation times each of the building's processes.
//
// Footprint: once the model is built (OnLoaded) the object's box is widened or narrowed to whole cells around its
// origin, in the proportions the model had on each side of it; the cell counts are the type's size, or, without a
// type record, the box measured in cells and rounded up. The cell rectangle starts at (0, 0); the field grid moves
// it to the cell it places the building on.
//
// Progress bar: a child "progress" built from a bars scene beside the anchor "pb". The process ends when the bar,
// once started, plays neither an animation nor a motion any more; while the game panel blocks the level the
// building's animations and motions halt and the end is not looked for.
class cBuildingVisual : public cGameGeometry
{
public:
    // A rectangle of field cells; right and bottom are exclusive.
    struct cCellRect
    {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;

        int32_t Width() const { return right - left; }
        int32_t Height() const { return bottom - top; }
        bool Contains(int32_t x, int32_t y) const { return left <= x && x < right && top <= y && y < bottom; }
    };

    // The type is looked up in the building library by name; a name without a record leaves it null.
    cBuildingVisual(const std::string& typeName, cGameObject* parent);

    void OnLoaded() override;
    void Update(float dt) override;

    // Called once when a started bar has played out while the panel does not block.
    virtual void OnProcessComplete() {}
    // Deletes the bar at once; its process does not complete.
    virtual void ClearProcess();

    // A new bar from the bars scene (a current one is deleted at once), placed at the anchor "pb" (or the origin)
    // 20 units nearer, its "build" lasting `duration` seconds; not started. Without a scene no bar is made.
    void StartProgress(const cSceneTreeResource* bars, float duration);
    // Plays the bar's "build" animation and motion; the end is looked for from then on.
    void PlayProgress();
    cGameObject* GetProgress() const { return m_progress; }
    bool IsProgressStarted() const { return m_progressStarted; }

    // Sizes a box that has no type record to whole cells in place (the placement ghost's footprint); returns
    // the cell counts.
    static void ClipToScreen(cBoundingBox& box, int32_t& cellsX, int32_t& cellsY);
    // Whether a direct child of the object overlaps the building, both boxes taken 2 units in from every side
    // (so boxes that overlap by less than 4 units do not count).
    bool OverlapsChildren(const cGameObject& object);

    // The type record, or null for a name "building_config" does not hold.
    const cBuildingType* GetType() const { return m_type; }
    const cCellRect& GetCellRect() const { return m_cellRect; }
    // Moves the rectangle so that its top-left cell is (x, y), keeping its size.
    void MoveCellRect(int32_t x, int32_t y);
    const cBoundingBox& GetSnappedBox() const { return m_snappedBox; }

protected:
    // A kind that knows its own size in cells answers it here (true); otherwise the footprint is the type's size,
    // or without a type the box rounded up to cells.
    virtual bool GetOwnFootprint(int32_t& /*cellsX*/, int32_t& /*cellsY*/) const { return false; }

private:
    // The type's size, or without a type the box rounded up to cells.
    void GetTypeFootprint(const cBoundingBox& box, int32_t& cellsX, int32_t& cellsY) const;
    void UpdateBlocking(bool blocking);
    void DeleteProgress();

    cCellRect m_cellRect;
    cBoundingBox m_snappedBox;
    cGameObject* m_progress = nullptr;
    bool m_wasBlocking = false;
    bool m_progressStarted = false;
    const cBuildingType* m_type;
};
