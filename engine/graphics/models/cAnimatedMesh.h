#pragma once

struct MeshRecord;
class cDirectXVertexBuffer;

// What a model controller reads and writes of the mesh it animates: the mesh record (with its file through
// MeshRecord::pScene), the mesh's private vertex copy that morphs and skins rewrite, and the texture offset of its
// materials that frame grids move. cMesh is the one implementation in the game; tests can animate a bare buffer.
class cAnimatedMesh
{
public:
    // Null while nothing is loaded.
    virtual const MeshRecord* GetMeshRecord() const = 0;
    // The private vertex copy of the record's vertex range, made on first use; null without a record.
    virtual cDirectXVertexBuffer* GetOwnVertexBuffer() = 0;
    // Moves the texture of every layer of every material.
    virtual void SetUvOffset(float u, float v) = 0;

protected:
    ~cAnimatedMesh() = default;
};
