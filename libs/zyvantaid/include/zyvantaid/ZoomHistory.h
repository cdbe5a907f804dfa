#pragma once

// The map's zoom history and fitted map windows.
//
// The zoom history is the list of earlier map windows that the map's zoom-back
// commands return to: a singly linked list of ZoomRecord nodes from the oldest
// (head) to the newest (tail). The map holds the head and tail pointers and passes
// their addresses; the nodes are allocated and freed here with the C heap (malloc
// and free), so a node must never be freed by the caller. The history keeps at
// most about 100 windows: when it is full, the 50 oldest are dropped.
//
// The fitting functions grow a window to the view's aspect ratio (width over
// height in pixels) about its centre, and fit windows around the map's last drawn
// points or around a stakeout target, with a margin. A view with no width or no
// height leaves the aspect ratio alone.

#include <zyvantaid/DrawList.h>

extern "C"
{
    // One map window of the zoom history.
    struct ZoomRecord
    {
        // The window's corners on the map's horizontal (x) and vertical (y) axes.
        double x1;
        double y1;
        double x2;
        double y2;
        // Two values of the map's own; when the map fits a stakeout view they hold a
        // second point (x, y) that must stay visible.
        double extraX;
        double extraY;
        // The next (newer) window.
        ZoomRecord* next;
    };

    // Record types of CheckStructs_.
    enum
    {
        ZOOM_STRUCT_DRAWLIST = 0, // DrawList
        ZOOM_STRUCT_RECT = 1,     // Rect, a map extent of four doubles
        ZOOM_STRUCT_DOUBLE = 2,   // a coordinate value
        ZOOM_STRUCT_COLOUR = 3,   // a 32-bit colour reference or count
        ZOOM_STRUCT_INT64 = 4,    // a 64-bit integer
        ZOOM_STRUCT_ZOOM = 5      // ZoomRecord
    };

    // True when size is this library's size of the record type above; true for
    // any other type.
    int CheckStructs_(int type, int size);

    // Copies the window and the two map values (not the link) when both records
    // are given; returns source.
    ZoomRecord* CopyZoomStruct(ZoomRecord* source, ZoomRecord* target);

    // With allocate set, a new node is allocated into the slot (none when the heap
    // is exhausted); a node in the slot is then zero-filled.
    void InitializeLastZoomPrevScUsed(ZoomRecord** slot, int allocate);

    // Number of windows in the history starting at head.
    int numberOfZoom(const ZoomRecord* head);

    // Appends a copy of window unless one of its sides is zero. Then, with the
    // newest window's width w and height h: when the smaller of them is at least
    // 1.0 it is written to smallerSide and the result is nonzero, else the result
    // is 0.
    int saveLastZoom(ZoomRecord** head, ZoomRecord** tail, const ZoomRecord* window, double* smallerSide);

    // Copies the newest window into out: 1, or 0 when out or the history is
    // missing.
    int getLastZoom(ZoomRecord** head, ZoomRecord** tail, ZoomRecord* out);

    // Frees the whole history. When it was not empty and out is given, out first
    // receives the newest window with both map values 1.0 and no link.
    void freeZoomlist(ZoomRecord** head, ZoomRecord** tail, ZoomRecord* out);

    // Frees the newest window; 0 for an empty history, else 1.
    int freeLastZoomNow(ZoomRecord** head, ZoomRecord** tail);

    // Frees every window after mark except the newest, which then follows mark
    // directly. Nothing when mark is none, is not in the history or is the newest.
    void RemoveZoomBackOsnap(ZoomRecord** head, ZoomRecord** tail, ZoomRecord* mark);

    // Makes mark the newest window: out (when given) receives mark's window and
    // every window after mark is freed. Nothing when mark is none or not in the
    // history.
    void ResetZoomBackOsnap(ZoomRecord** head, ZoomRecord** tail, ZoomRecord* mark, ZoomRecord* out);

    // As ResetZoomBackOsnap for a mark after the oldest window; for no mark or the
    // oldest as mark the whole history is freed (out untouched). A mark not in the
    // history changes nothing.
    void ResetZoomBack(ZoomRecord** head, ZoomRecord** tail, ZoomRecord* mark, ZoomRecord* out);

    // Fits window to the view's aspect ratio when it differs by more than 0.0001.
    void FixOldZoom(ZoomRecord* window, int width, int height);

    // Fits window around the last |count| nodes of the draw list (all when there
    // are not more), with a margin of 0.4 of the fitted size on every side. Hidden
    // nodes, nodes without a label kind of 2 or 8 and nodes on a layer that is off
    // do not count, nor, for a negative count, nodes of symbol kinds 5 and 6.
    void ZoomLsPoints(DrawList* first, int count, ZoomRecord* window, int width, int height);

    // Fits window around the node's point and the second point held in the
    // window's map values, with a margin of 0.2 of the fitted size.
    void resizeZoomStakeout(const DrawList* node, ZoomRecord* window, int width, int height);
}
