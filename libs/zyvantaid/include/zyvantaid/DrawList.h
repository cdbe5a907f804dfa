#pragma once

// The node of the map's draw list of displayed points, and the drawing layer it
// may refer to.
//
// Both records are allocated and owned by the map; this library reads and writes
// the fields below and nothing else. The main program and the library must agree
// on the layout (CheckStructs_ compares the sizes at start-up).

#include <cstdint>

extern "C"
{
    // A drawing layer of the map: its name, line type, colour number (1 to 255),
    // the on and frozen flags and the link to the next layer of the drawing.
    struct CadLayer
    {
        char* name;
        char* lineType;
        int32_t colour;
        int32_t on;
        int32_t frozen;
        CadLayer* next;
    };

    // One point shown on the map.
    struct DrawList
    {
        // 3: the node is not drawn.
        int32_t displayState;
        // The point symbol.
        int32_t symbolKind;
        // Position on the screen; -1 while the node has not been placed.
        int32_t screenX;
        int32_t screenY;
        // The node's drawing layer, or none. A layer that is off keeps the node out
        // of fitted map windows.
        CadLayer* layer;
        // First axis (x), second axis (y) and elevation.
        double x;
        double y;
        double z;
        char* pointId;
        char* description;
        // The elevation as shown, and its whole and decimal parts.
        char elevationLabel[21];
        char decimalLabel[4];
        char wholeLabel[17];
        // 8 when the node has a description, 2 when not.
        int16_t labelKind;
        DrawList* next;
    };

    // Prepares a new node for display: screen position unplaced, label kind from
    // the description, elevation labels with three decimals (threeDecimals 1) or
    // two, and trailing zeros of the elevation label removed unless keepZeros is
    // set. With checkId set, a point id holding "," or "-" hides the node. An
    // elevation beyond +-98765432.1 (the missing value) becomes 0; a node whose x or
    // y is missing is hidden.
    void ProcessNewDrawlistNode(DrawList* node, int threeDecimals, int keepZeros, int checkId);
}
