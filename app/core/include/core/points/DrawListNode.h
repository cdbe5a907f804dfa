#pragma once

// The job's in-memory point list is a chain of the map's DrawListNode records (see
// core/entry/PointShapes.h); the coordinate file creates them when it loads points and hands
// removed ones to its owner's releaser.

#include <core/entry/PointShapes.h>

// Frees a node with its texts.
void FreeDrawListNode(DrawListNode* node);
