#include <basekit/Rect.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <zyvantaid/ZoomHistory.h>

namespace
{
// The history never grows past this many windows; when it has reached it, the
// oldest half is dropped before a new window is appended.
constexpr int kMaxZoom = 100;
constexpr int kDropZoom = 50;

// True when node is one of the windows of the history starting at head.
bool InHistory(const ZoomRecord* head, const ZoomRecord* node)
{
    for (const ZoomRecord* z = head; z != nullptr; z = z->next)
        if (z == node)
            return true;
    return false;
}

// Frees every window after mark; mark becomes the newest.
void TruncateAfter(ZoomRecord** tail, ZoomRecord* mark)
{
    ZoomRecord* z = mark->next;
    while (z != nullptr)
    {
        ZoomRecord* next = z->next;
        std::free(z);
        z = next;
    }
    mark->next = nullptr;
    if (tail != nullptr)
        *tail = mark;
}

void FreeAll(ZoomRecord** head, ZoomRecord** tail)
{
    ZoomRecord* z = head != nullptr ? *head : nullptr;
    while (z != nullptr)
    {
        ZoomRecord* next = z->next;
        std::free(z);
        z = next;
    }
    if (head != nullptr)
        *head = nullptr;
    if (tail != nullptr)
        *tail = nullptr;
}

// Widens the window about its centre to the view's aspect ratio.
void AspectFit(ZoomRecord* window, int width, int height, bool onlyWhenDifferent)
{
    if (width <= 0 || height <= 0)
        return;
    const double w = std::fabs(window->x2 - window->x1);
    const double h = std::fabs(window->y2 - window->y1);
    const double r = static_cast<double>(width) / static_cast<double>(height);
    const double q = w / h;
    if (onlyWhenDifferent && !(std::fabs(q - r) > 0.0001))
        return;
    if (q <= r)
    {
        const double d = (r * h - w) / 2.0;
        window->x1 -= d;
        window->x2 += d;
    }
    else
    {
        const double d = (w / r - h) / 2.0;
        window->y1 -= d;
        window->y2 += d;
    }
}

struct Box
{
    bool any = false;
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;

    void Add(double x, double y)
    {
        if (!any)
        {
            xmin = xmax = x;
            ymin = ymax = y;
            any = true;
            return;
        }
        xmin = std::fmin(xmin, x);
        xmax = std::fmax(xmax, x);
        ymin = std::fmin(ymin, y);
        ymax = std::fmax(ymax, y);
    }
};

// Sets the window to the box (at least a square of side 1.0 about its centre),
// fits it to the view and adds the margin.
void FitToBox(const Box& box, ZoomRecord* window, int width, int height, double margin)
{
    const double dx = box.xmax - box.xmin;
    const double dy = box.ymax - box.ymin;
    if (std::sqrt(dx * dx + dy * dy) <= 1.0)
    {
        const double cx = (box.xmin + box.xmax) / 2.0;
        const double cy = (box.ymin + box.ymax) / 2.0;
        window->x1 = cx - 0.5;
        window->x2 = cx + 0.5;
        window->y1 = cy - 0.5;
        window->y2 = cy + 0.5;
    }
    else
    {
        window->x1 = box.xmin;
        window->y1 = box.ymin;
        window->x2 = box.xmax;
        window->y2 = box.ymax;
    }
    AspectFit(window, width, height, false);
    const double w = std::fabs(window->x2 - window->x1);
    const double h = std::fabs(window->y2 - window->y1);
    window->x1 -= margin * w;
    window->y1 -= margin * h;
    window->x2 += margin * w;
    window->y2 += margin * h;
}
} // namespace

extern "C"
{
    int CheckStructs_(int type, int size)
    {
        switch (type)
        {
        case ZOOM_STRUCT_DRAWLIST:
            return size == static_cast<int>(sizeof(DrawList));
        case ZOOM_STRUCT_RECT:
            return size == static_cast<int>(sizeof(Rect));
        case ZOOM_STRUCT_DOUBLE:
            return size == static_cast<int>(sizeof(double));
        case ZOOM_STRUCT_COLOUR:
            return size == static_cast<int>(sizeof(uint32_t));
        case ZOOM_STRUCT_INT64:
            return size == static_cast<int>(sizeof(int64_t));
        case ZOOM_STRUCT_ZOOM:
            return size == static_cast<int>(sizeof(ZoomRecord));
        default:
            return 1;
        }
    }

    ZoomRecord* CopyZoomStruct(ZoomRecord* source, ZoomRecord* target)
    {
        if (source != nullptr && target != nullptr)
        {
            target->x1 = source->x1;
            target->y1 = source->y1;
            target->x2 = source->x2;
            target->y2 = source->y2;
            target->extraX = source->extraX;
            target->extraY = source->extraY;
        }
        return source;
    }

    void InitializeLastZoomPrevScUsed(ZoomRecord** slot, int allocate)
    {
        if (slot == nullptr)
            return;
        if (allocate != 0)
            *slot = static_cast<ZoomRecord*>(std::malloc(sizeof(ZoomRecord)));
        if (*slot != nullptr)
            std::memset(*slot, 0, sizeof(ZoomRecord));
    }

    int numberOfZoom(const ZoomRecord* head)
    {
        int n = 0;
        for (const ZoomRecord* z = head; z != nullptr; z = z->next)
            ++n;
        return n;
    }

    int saveLastZoom(ZoomRecord** head, ZoomRecord** tail, const ZoomRecord* window, double* smallerSide)
    {
        if (window == nullptr || head == nullptr || tail == nullptr)
            return 0;

        if (window->x1 != window->x2 && window->y1 != window->y2)
        {
            if (numberOfZoom(*head) >= kMaxZoom)
            {
                for (int i = 0; i < kDropZoom && *head != nullptr; ++i)
                {
                    ZoomRecord* next = (*head)->next;
                    std::free(*head);
                    *head = next;
                }
                if (*head == nullptr)
                    *tail = nullptr;
            }
            if (numberOfZoom(*head) <= kMaxZoom)
            {
                auto* node = static_cast<ZoomRecord*>(std::malloc(sizeof(ZoomRecord)));
                if (node != nullptr)
                {
                    std::memset(node, 0, sizeof(ZoomRecord));
                    CopyZoomStruct(const_cast<ZoomRecord*>(window), node);
                    if (*tail != nullptr)
                        (*tail)->next = node;
                    else
                        *head = node;
                    *tail = node;
                }
            }
        }

        const ZoomRecord* newest = *tail;
        if (newest == nullptr)
            return 0;
        const double w = std::fabs(newest->x2 - newest->x1);
        const double h = std::fabs(newest->y2 - newest->y1);
        double side = 0.0;
        if (w <= h && w >= 1.0)
            side = w;
        else if (w > h && h >= 1.0)
            side = h;
        else
            return 0;
        if (smallerSide != nullptr)
            *smallerSide = side;
        return 1;
    }

    int getLastZoom(ZoomRecord** head, ZoomRecord** tail, ZoomRecord* out)
    {
        (void)head;
        if (out == nullptr || tail == nullptr || *tail == nullptr)
            return 0;
        *out = **tail;
        return 1;
    }

    void freeZoomlist(ZoomRecord** head, ZoomRecord** tail, ZoomRecord* out)
    {
        if (out != nullptr && tail != nullptr && *tail != nullptr && head != nullptr && *head != nullptr)
        {
            CopyZoomStruct(*tail, out);
            out->extraX = 1.0;
            out->extraY = 1.0;
            out->next = nullptr;
        }
        FreeAll(head, tail);
    }

    int freeLastZoomNow(ZoomRecord** head, ZoomRecord** tail)
    {
        if (head == nullptr || tail == nullptr || *head == nullptr)
            return 0;
        ZoomRecord* previous = nullptr;
        ZoomRecord* z = *head;
        while (z->next != nullptr)
        {
            previous = z;
            z = z->next;
        }
        std::free(z);
        if (previous == nullptr)
        {
            *head = nullptr;
            *tail = nullptr;
        }
        else
        {
            previous->next = nullptr;
            *tail = previous;
        }
        return 1;
    }

    void RemoveZoomBackOsnap(ZoomRecord** head, ZoomRecord** tail, ZoomRecord* mark)
    {
        if (mark == nullptr || head == nullptr || tail == nullptr || *tail == nullptr)
            return;
        // Linking the newest window to itself would make the history endless.
        if (mark == *tail || !InHistory(*head, mark))
            return;
        ZoomRecord* z = mark->next;
        while (z != nullptr && z != *tail)
        {
            ZoomRecord* next = z->next;
            std::free(z);
            z = next;
        }
        mark->next = *tail;
    }

    void ResetZoomBackOsnap(ZoomRecord** head, ZoomRecord** tail, ZoomRecord* mark, ZoomRecord* out)
    {
        if (mark == nullptr || head == nullptr || !InHistory(*head, mark))
            return;
        if (out != nullptr)
            *out = *mark;
        TruncateAfter(tail, mark);
    }

    void ResetZoomBack(ZoomRecord** head, ZoomRecord** tail, ZoomRecord* mark, ZoomRecord* out)
    {
        if (head == nullptr)
            return;
        if (mark == nullptr || mark == *head)
        {
            FreeAll(head, tail);
            return;
        }
        ResetZoomBackOsnap(head, tail, mark, out);
    }

    void FixOldZoom(ZoomRecord* window, int width, int height)
    {
        if (window == nullptr)
            return;
        AspectFit(window, width, height, true);
    }

    void ZoomLsPoints(DrawList* first, int count, ZoomRecord* window, int width, int height)
    {
        if (window == nullptr)
            return;
        long long n = 0;
        for (const DrawList* d = first; d != nullptr; d = d->next)
            ++n;
        const long long wanted = std::llabs(static_cast<long long>(count));
        long long skip = wanted < n ? n - wanted : 0;

        Box box;
        for (const DrawList* d = first; d != nullptr; d = d->next)
        {
            if (skip > 0)
            {
                --skip;
                continue;
            }
            if (d->displayState == 3)
                continue;
            if (d->labelKind != 2 && d->labelKind != 8)
                continue;
            if (d->layer != nullptr && d->layer->on == 0)
                continue;
            if (count < 0 && (d->symbolKind == 5 || d->symbolKind == 6))
                continue;
            box.Add(d->x, d->y);
        }
        if (!box.any)
            return;
        FitToBox(box, window, width, height, 0.4);
    }

    void resizeZoomStakeout(const DrawList* node, ZoomRecord* window, int width, int height)
    {
        if (node == nullptr || window == nullptr)
            return;
        Box box;
        box.Add(node->x, node->y);
        box.Add(window->extraX, window->extraY);
        FitToBox(box, window, width, height, 0.2);
    }
}
