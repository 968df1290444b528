#pragma once

#include <cstdint>

// Drawings the texture tool's pictures share. Each shape takes (u, v) from -1 to 1 across its cell, v up, and
// answers an A8R8G8B8 colour, 0 (transparent) outside the shape.

// The first layer that draws at this texel: earlier layers lie on top.
template <class... tLayers>
uint32_t Layered(tLayers... layers)
{
    uint32_t colour = 0;
    ((colour = colour ? colour : layers), ...);
    return colour;
}

// A repeatable value in [0, 1) for a lattice point.
float LatticeValue(int x, int y, uint32_t seed);
// Smooth value noise from 0 to 1 at (x, y) in lattice units.
float SmoothNoise(float x, float y, uint32_t seed);
// Distance from p to the segment a..b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by);
// The panels' icons by number: 0 coin, 1 hard hat, 2 planks, 3 tourist, 4 star, 5 research flask.
uint32_t PanelIconShape(uint32_t icon, float u, float v);
// The research lab's pictures of the researches that are not buildings, by number: level (0 to 2) * 4 + group,
// the groups being builders, tourism, sponsors and materials.
uint32_t ResearchBonusShape(uint32_t bonus, float u, float v);
// The story's people by number: 0 grandpa, 1 mayor, 2 ranger, 3 instructor, 4 girl; a portrait on a round ground.
uint32_t PortraitShape(uint32_t character, float u, float v);
// The awards' trophies by number, in the award room's order: 20hut, 10gold, 20cottage, 60saved, 4school, 15cafe,
// 100income_build, 5vill, all_complete, all_gold, all_cups.
uint32_t AwardCupShape(uint32_t award, float u, float v);
// The level map's pictures by texel: the sea of kMapBackdropSize, an island of kMapIslandSize.
uint32_t MapSeaPixel(uint32_t px, uint32_t py);
uint32_t MapIslandPixel(uint32_t px, uint32_t py);
// The research lab's pictures of the building types: kind 0 hotels (types 0 to 4, then the heliport), 1 income
// buildings and 2 lifts (types 0 to 5 each).
uint32_t ResearchBuildingShape(uint32_t kind, uint32_t type, float u, float v);
// The mug: a red body with a white band and a handle on the right.
uint32_t MugShape(float u, float v);
