#include "surface/ScTIN.h"

#include <vector>

namespace zyvant::surface
{

void ScTIN::ClearHardEdgesAlongPolylines(ScBoundary* boundaries, int /*reserved*/, int drape)
{
    AnalyzeStructure(0);
    EnsureOutline(nullptr);
    std::vector<int32_t> cache;
    for (ScBoundary* record = boundaries; record; record = record->next)
    {
        if (!record->head)
            continue;
        if (drape)
            for (ScVertex* v = record->head; v; v = v->next)
            {
                const int32_t t = LocateTriangle(v->Position(), 1);
                if (t > 0)
                    v->z = ElevationInTriangle(t, v->Position());
            }
        if (EnclosesSurface(record->head))
            continue;
        for (const ScVertex* v = record->head; v && v->next; v = v->next)
        {
            ScVertex* profile = Profile(v->Position(), v->next->Position(), nullptr, cache, 0, 0);
            int32_t previous = 0;
            for (const ScVertex* p = profile; p; p = p->next)
            {
                const int32_t here = FindPointAt(p->Position());
                if (here <= 0)
                    continue;
                if (previous > 0 && previous != here)
                    if (ScTinEdge* e = Edge(FindEdge(previous, here)); e && e->IsHard())
                        ClearEdgeHard(e);
                previous = here;
            }
            FreeTinNodeList(profile);
        }
    }
}

} // namespace zyvant::surface
