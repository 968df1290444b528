#pragma once

#include <cstdint>

// Drawings the texture tool's pictures share. Each shape takes (u, v) from -1 to 1 across its cell, v up, and
// answers an A8R8G8B8 colour, 0 (transparent) outside the shape.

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
