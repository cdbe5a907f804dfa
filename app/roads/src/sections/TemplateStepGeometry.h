#pragma once

// Width and slope of a template step as the section builders lay it across a section.

#include "roads/design/TemplateRecords.h"

// The rise per unit width of a plain step, from its slope as written.
inline double TemplateStepSlope(const TemplateStep* step)
{
    switch (step->slope_kind)
    {
    case 2:
        return step->width != 0.0 ? step->slope / step->width : 0.0;
    case 1:
        // A zero ratio has no finite slope; it is taken as level.
        return step->slope != 0.0 ? 1.0 / step->slope : 0.0;
    default:
        return step->slope * 0.01;
    }
}

// The width a step takes across the section: a curb's base, a median's top line, or its own width.
inline double TemplateStepWidth(const TemplateStep* step)
{
    if (step->curb)
        return step->curb->base;
    if (step->median)
    {
        double w = 0.0;
        for (const MedianGrade* g = step->median->grades; g && g->end_flag != 1; g = g->next)
            w += g->width;
        return w;
    }
    return step->width;
}
