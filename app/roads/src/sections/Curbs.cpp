// Curbs of a template section: the visible face, the subgrade line under the footprint (into the
// section and the outline) and the point where the template carries on.

#include "roads/design/RoadDesign.h"

#include <cstdio>

namespace
{

struct FacePoint
{
    double x;
    double y;
};

// Turn and base drop: a flat curb is turned whole about its start; a sloped one keeps upright and
// its footprint follows the slope.
void CurbTurn(const Curb* curb, double s, double c, bool reversed, double* t, double* w)
{
    if (curb->slope_kind != 1)
    {
        *t = 0.0;
        *w = reversed ? -curb->base * c : curb->base * c;
    }
    else
    {
        *t = s * c;
        *w = 0.0;
    }
}

} // namespace

namespace
{
void AddFace(RoadDesign* d, const Curb* curb, double s, double x0, double y0, double t,
             std::initializer_list<FacePoint> points)
{
    char code[48];
    int n = 0;
    if (curb->rounded != 1)
    {
        for (const FacePoint& p : points)
        {
            std::snprintf(code, sizeof code, "%s%d", curb->name, ++n);
            d->AddSectionPoint(p.x, p.y, x0, y0, s * t, code);
        }
        return;
    }
    // A rounded face: the corners are smoothed into a curve that starts at the curb's edge.
    AlignmentPoint* head = nullptr;
    AlignmentPoint* tail = nullptr;
    AppendAlignmentPoint(d, &head, &tail, x0, y0, 0.0, 0.0, 1, 0);
    for (const FacePoint& p : points)
        AppendAlignmentPoint(d, &head, &tail, p.x, p.y, 0.0, 0.0, 1, 0);
    PlaceCornerControlPoints(d, head, 10.0 - 0.8 * 8.5);
    BezierSmooth(d, head, 1.0 / 13.0);
    for (AlignmentPoint* p = head; p && p->next;)
    {
        AlignmentPoint* next = p->next;
        if (next->kind == 0)
        {
            p->next = next->next;
            delete next;
        }
        else
            p = next;
    }
    head = ThinAlignmentPoints(d, head, 0.00001);
    for (const AlignmentPoint* p = head ? head->next : nullptr; p; p = p->next)
    {
        std::snprintf(code, sizeof code, "%s%d", curb->name, ++n);
        d->AddSectionPoint(p->east, p->north, x0, y0, s * t, code);
    }
    FreeAlignmentPoints(head);
}
} // namespace

void RoadDesign::AddCurbFaceType1(const Curb* k, double s, double x0, double y0, double t, double w)
{
    const double T = k->top, P = k->taper, H1 = k->height1, H2 = k->height2, D = k->drop, W = k->width;
    AddFace(this, k, s, x0, y0, t,
            {{x0 + T * s, y0},
             {x0 + (T + P) * s, y0 - H2 - D + H1 + w},
             {x0 + (T + P + W) * s, y0 - H2 + H1 + w}});
}

void RoadDesign::AddCurbFaceType1Reversed(const Curb* k, double s, double x0, double y0, double t, double w)
{
    const double T = k->top, P = k->taper, H1 = k->height1, H2 = k->height2, D = k->drop, W = k->width;
    AddFace(this, k, s, x0, y0, t,
            {{x0 - W * s, y0 - D},
             {x0 - (W + P) * s, y0 + H2 - H1 - w},
             {x0 - (W + P + T) * s, y0 + H2 - H1 - w}});
}

void RoadDesign::AddCurbFaceType2(const Curb* k, double s, double x0, double y0, double t, double w)
{
    const double T = k->top, P = k->taper, H1 = k->height1, H2 = k->height2, D = k->drop;
    AddFace(
        this, k, s, x0, y0, t,
        {{x0 + T * s, y0}, {x0 + (T + P) * s, y0 - H2 + D + H1 - w}, {x0 + (T + P) * s, y0 - H2 + H1 - w}});
}

void RoadDesign::AddCurbFaceType2Reversed(const Curb* k, double s, double x0, double y0, double t, double w)
{
    const double T = k->top, P = k->taper, H1 = k->height1, H2 = k->height2, D = k->drop;
    AddFace(this, k, s, x0, y0, t,
            {{x0, y0 + D}, {x0 - P * s, y0 + H2 - H1 + w}, {x0 - (P + T) * s, y0 + H2 - H1 + w}});
}

void RoadDesign::AddCurbFaceType3(const Curb* k, double s, double x0, double y0, double t, double w)
{
    const double P = k->taper, H1 = k->height1, H2 = k->height2, D = k->drop, W = k->width;
    if (k->rounded == 1)
        AddFace(this, k, s, x0, y0, t,
                {{x0 + P * s, y0 - H2 + H1 + w}, {x0 + (P + W) * s, y0 - H2 + H1 + w + D}});
    else
        AddFace(this, k, s, x0, y0, t,
                {{x0 + P * s, y0 - H2 + H1 - D + w}, {x0 + (P + W) * s, y0 - H2 + H1 - D + w}});
}

void RoadDesign::AddCurbFaceType3Reversed(const Curb* k, double s, double x0, double y0, double t, double w)
{
    const double P = k->taper, H1 = k->height1, H2 = k->height2, D = k->drop, W = k->width;
    if (k->rounded == 1)
        AddFace(this, k, s, x0, y0, t, {{x0 - W * s, y0 - D}, {x0 - (W + P) * s, y0 - D + H2 - H1 - w}});
    else
        AddFace(this, k, s, x0, y0, t, {{x0 - W * s, y0 - D}, {x0 - (W + P) * s, y0 + H2 - H1 - w}});
}

namespace
{
using Face = void (RoadDesign::*)(const Curb*, double, double, double, double, double);

void RecordCurbExtent(RoadDesign* d, const Curb* curb, double s, double x0)
{
    if (!d->m_current_section)
        return;
    auto* span = new CurbSpan();
    span->curb = curb;
    CurbSpan** list = s < 0.0 ? &d->m_current_section->left_curbs : &d->m_current_section->right_curbs;
    span->start_offset = s < 0.0 ? x0 - curb->base : x0;
    span->end_offset = s < 0.0 ? x0 : x0 + curb->base;
    span->next = *list;
    *list = span;
}

void SetCurbEnd(RoadDesign* d, double x1, double y2, double x0, double y0, double t)
{
    if (t != 0.0)
        RotateAboutPivot(d, &x1, &y2, x0, y0, t);
    d->m_curb_end[0] = x1;
    d->m_curb_end[1] = y2;
}

void ForwardCurb(RoadDesign* d, Face face, std::int32_t mode, const Curb* curb, double s, double x0,
                 double y0, double c)
{
    if (!curb)
        return;
    double t, w;
    CurbTurn(curb, s, c, false, &t, &w);
    const bool draw = mode != 2 && mode != 3;
    const double z = 0.01 * s;
    char code[48];
    std::snprintf(code, sizeof code, "SUBGRADE-%s", curb->name);
    if (mode == 1)
        RecordCurbExtent(d, curb, s, x0);
    const double e = y0 - curb->height2;
    const double x1 = x0 + curb->base * s;
    const double y2 = e - w + curb->height1;
    if (draw)
    {
        (d->*face)(curb, s, x0, y0, t, w);
        d->AddSectionPoint(x0, y0, x0, y0, 0.0, code);
        d->AddOutlinePoint(x0 - z, e, x0, y0, t, 0);
        d->AddSectionPoint(x0, e, x0, y0, t, code);
        d->AddOutlinePoint(x1 - z, e, x0, y0, t, 0);
        d->AddSectionPoint(x1, e, x0, y0, t, code);
        d->AddOutlinePoint(x1, y2, x0, y0, t, 0);
        if (curb->integral != 1)
            d->AddSectionPoint(x1, y2, x0, y0, t, code);
    }
    SetCurbEnd(d, x1, y2, x0, y0, t);
}

void ReversedCurb(RoadDesign* d, Face face, std::int32_t mode, const Curb* curb, double s, double x0,
                  double y0, double c)
{
    if (!curb)
        return;
    double t, w;
    CurbTurn(curb, s, c, true, &t, &w);
    const bool draw = mode != 2 && mode != 3;
    const double z = 0.01 * s;
    char code[48];
    std::snprintf(code, sizeof code, "SUBGRADE-%s", curb->name);
    if (mode == 1)
        RecordCurbExtent(d, curb, s, x0);
    const double e = y0 - curb->height1;
    const double x1 = x0 - curb->base * s;
    const double y2 = e - w + curb->height2;
    if (draw)
    {
        (d->*face)(curb, s, x0, y0, t, w);
        if (curb->integral != 1)
            d->AddSectionPoint(x0, y0, x0, y0, 0.0, code);
        d->AddOutlinePoint(x0 - z, e, x0, y0, t, 0);
        if (curb->integral != 1)
            d->AddSectionPoint(x0, e, x0, y0, t, code);
        d->AddOutlinePoint(x1, e, x0, y0, t, 0);
        d->AddSectionPoint(x1, e, x0, y0, t, code);
        d->AddOutlinePoint(x1 - z, y2, x0, y0, t, 0);
        d->AddSectionPoint(x1, y2, x0, y0, t, code);
    }
    SetCurbEnd(d, x1, y2, x0, y0, t);
}
} // namespace

void RoadDesign::BuildCurbType1(std::int32_t mode, const Curb* curb, double s, double x0, double y0, double c)
{
    ForwardCurb(this, &RoadDesign::AddCurbFaceType1, mode, curb, s, x0, y0, c);
}

void RoadDesign::BuildCurbType1Reversed(std::int32_t mode, const Curb* curb, double s, double x0, double y0,
                                        double c)
{
    ReversedCurb(this, &RoadDesign::AddCurbFaceType1Reversed, mode, curb, s, x0, y0, c);
}

void RoadDesign::BuildCurbType2(std::int32_t mode, const Curb* curb, double s, double x0, double y0, double c)
{
    ForwardCurb(this, &RoadDesign::AddCurbFaceType2, mode, curb, s, x0, y0, c);
}

void RoadDesign::BuildCurbType2Reversed(std::int32_t mode, const Curb* curb, double s, double x0, double y0,
                                        double c)
{
    ReversedCurb(this, &RoadDesign::AddCurbFaceType2Reversed, mode, curb, s, x0, y0, c);
}

void RoadDesign::BuildCurbType3(std::int32_t mode, const Curb* curb, double s, double x0, double y0, double c)
{
    ForwardCurb(this, &RoadDesign::AddCurbFaceType3, mode, curb, s, x0, y0, c);
}

void RoadDesign::BuildCurbType3Reversed(std::int32_t mode, const Curb* curb, double s, double x0, double y0,
                                        double c)
{
    ReversedCurb(this, &RoadDesign::AddCurbFaceType3Reversed, mode, curb, s, x0, y0, c);
}
