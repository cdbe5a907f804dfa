#pragma once

// One point of the job's in-memory point list, the chain the map draws. Nodes are zero-filled C
// blocks (calloc) whose name and description are heap texts (strdup); the coordinate file
// creates them when it loads points and hands removed ones to its owner's releaser.

#include <cstdint>

struct DrawListNode
{
    double east;
    double north;
    double elevation;
    char* name;
    char* description;
    uint8_t fromFile;
    DrawListNode* next;
};

// Frees a node with its texts.
void FreeDrawListNode(DrawListNode* node);
