#include <basekit/LevelList.h>
#include <basekit/LevelsAdjustment.h>
#include <cmath>
#include <vector>

bool LevelsAdjustment::PerformAdjustment()
{
    if (m_list == nullptr || m_list->IsEmpty())
        return false;
    m_closure = m_list->GetClosure();
    if (m_closure == kLevelUnknown)
        return false;
    const double backsights = m_list->GetBShdist();
    const double foresights = m_list->GetFShdist();
    m_totalDistance = backsights + foresights;
    m_numTurns = m_list->GetNumTurns();
    if (m_list->setTop() == nullptr || m_numTurns == 0)
        return false;

    m_cumulativeDistance = 0.0;
    m_inLoopCount = 0;
    while (m_list->m_current != nullptr)
    {
        // Processing may move the cursor to the end of a run; the walk goes on from there.
        const LEVELS_RAWREC rec = m_list->m_current->rec;
        ProcessRecord(&rec);
        m_list->setNext();
    }
    return std::fabs(m_cumulativeDistance - (backsights + foresights)) <= 0.001;
}

bool LevelsAdjustment::ProcessRecord(const LEVELS_RAWREC* rec)
{
    if (rec == nullptr || rec->active == 0)
        return false;
    switch (rec->type)
    {
    case LEV_BM:
    {
        if (rec->bm.compElev != kLevelUnknown)
            return false; // the closing benchmark
        m_list->m_points.SetAdjZ(rec->bm.pt, rec->bm.elev);
        const LEVELS_RAWREC* bs = m_list->ScanForRec(LEV_BS);
        if (bs == nullptr)
            return false;
        return SetAdjustment(bs->shot.pt, LEV_BS);
    }
    case LEV_BS:
        return SetAdjustment(rec->shot.pt, LEV_BS);
    case LEV_FS:
        return SetAdjustment(rec->shot.pt, LEV_FS);
    default:
        return false;
    }
}

bool LevelsAdjustment::SetAdjustment(const char* point, int type)
{
    std::vector<LEVELS_RAWREC*> shots;
    m_list->WalkRun(point, static_cast<LEV_TYPE>(type), shots);
    if (shots.empty())
        return false;
    LevelsShot& shot = shots.back()->shot;

    if (m_totalDistance != 0.0)
    {
        if (shot.inLoop != 0 && shot.horizDist > 0.0)
            m_cumulativeDistance += shot.horizDist;
    }
    else if (shot.inLoop != 0)
        ++m_inLoopCount;

    if (m_closure == kLevelUnknown)
        return true;
    // A sight whose elevation could not be computed keeps an unknown adjusted elevation.
    if (shot.elev == kLevelUnknown)
        return true;
    const double correction = m_totalDistance != 0.0 ? m_closure / m_totalDistance * m_cumulativeDistance
                                                     : m_closure * m_inLoopCount / m_numTurns;
    shot.adjElev = shot.elev + correction;
    if (type == LEV_FS)
        m_list->m_points.SetAdjZ(point, shot.adjElev);
    return true;
}
