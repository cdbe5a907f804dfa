#include <basekit/BufferSearch.h>
#include <basekit/LevelList.h>
#include <basekit/LevelsAdjustment.h>
#include <basekit/LevelsFile.h>
#include <cstdio>
#include <cstring>
#include <new>

// ---------------------------------------------------------------------------------------------
// LevelListParent

LevelListParent::~LevelListParent()
{
    ClearList();
}

bool LevelListParent::ClearList()
{
    LEVELS_RAW_LIST_ELEMENT* e = m_first;
    while (e != nullptr)
    {
        LEVELS_RAW_LIST_ELEMENT* next = e->next;
        delete e;
        e = next;
    }
    m_first = m_last = m_current = nullptr;
    m_count = 0;
    m_touched = true;
    return true;
}

LEVELS_RAW_LIST_ELEMENT* LevelListParent::setTop()
{
    m_current = m_first;
    return m_current;
}

bool LevelListParent::setNext()
{
    if (m_current == nullptr)
        return false;
    m_current = m_current->next;
    return m_current != nullptr;
}

bool LevelListParent::setPrev()
{
    if (m_current == nullptr)
        return false;
    m_current = m_current->prev;
    return m_current != nullptr;
}

bool LevelListParent::addRawRec(const LEVELS_RAWREC& rec)
{
    LEVELS_RAW_LIST_ELEMENT* e = new (std::nothrow) LEVELS_RAW_LIST_ELEMENT;
    if (e == nullptr)
        return false;
    e->rec = rec;
    e->prev = m_last;
    if (m_last != nullptr)
        m_last->next = e;
    else
        m_first = e;
    m_last = e;
    ++m_count;
    m_touched = true;
    return true;
}

bool LevelListParent::insertRec(int index, const LEVELS_RAWREC* rec)
{
    if (index < 0 || rec == nullptr)
        return false;
    if (m_first == nullptr || index >= m_count)
        return addRawRec(*rec);
    LEVELS_RAW_LIST_ELEMENT* at = GetPtr(index);
    if (at == nullptr)
        return addRawRec(*rec);
    LEVELS_RAW_LIST_ELEMENT* e = new (std::nothrow) LEVELS_RAW_LIST_ELEMENT;
    if (e == nullptr)
        return false;
    e->rec = *rec;
    e->next = at;
    e->prev = at->prev;
    if (at->prev != nullptr)
        at->prev->next = e;
    else
        m_first = e;
    at->prev = e;
    ++m_count;
    m_touched = true;
    return true;
}

bool LevelListParent::GetCurrentRec(LEVELS_RAWREC& rec) const
{
    if (m_current == nullptr)
        return false;
    rec = m_current->rec;
    return true;
}

LEVELS_RAWREC* LevelListParent::GetCurrentRec() const
{
    return m_current != nullptr ? &m_current->rec : nullptr;
}

LEVELS_RAWREC* LevelListParent::getRec(int index)
{
    LEVELS_RAW_LIST_ELEMENT* e = GetPtr(index);
    if (e == nullptr)
        return nullptr;
    m_touched = true;
    return &e->rec;
}

LEVELS_RAWREC* LevelListParent::ScanForRec(LEV_TYPE type)
{
    while (m_current != nullptr && m_current->rec.type != type)
        m_current = m_current->next;
    return m_current != nullptr ? &m_current->rec : nullptr;
}

LEVELS_RAWREC* LevelListParent::ScanPrevForRec(LEV_TYPE type)
{
    while (m_current != nullptr && m_current->rec.type != type)
        m_current = m_current->prev;
    return m_current != nullptr ? &m_current->rec : nullptr;
}

LEVELS_RAW_LIST_ELEMENT* LevelListParent::GetPtr(int index) const
{
    if (index < 0)
        return nullptr;
    LEVELS_RAW_LIST_ELEMENT* e = m_first;
    for (int i = 0; e != nullptr && i < index; ++i)
        e = e->next;
    return e;
}

void LevelListParent::SetCurrentPtr(LEVELS_RAW_LIST_ELEMENT* element)
{
    m_current = element != nullptr ? element : m_first;
}

// ---------------------------------------------------------------------------------------------
// ZElement, ZContainer

ZElement::ZElement(const char* name, double elevation, double distance, const char* description)
    : m_elevation(elevation), m_distance(distance), m_name(name != nullptr ? name : ""),
      m_desc(description != nullptr ? description : "")
{
}

ZContainer::~ZContainer()
{
    Clear();
}

ZElement* ZContainer::Find(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const auto found = m_index.find(name);
    return found != m_index.end() ? found->second : nullptr;
}

bool ZContainer::Set(const char* name, double elevation, double distance, const char* description)
{
    if (name == nullptr)
        return false;
    ZElement* e = Find(name);
    if (e != nullptr)
    {
        e->m_elevation = elevation;
        e->m_distance = distance;
        e->SetDesc(description);
        return true;
    }
    e = new (std::nothrow) ZElement(name, elevation, distance, description);
    if (e == nullptr)
        return false;
    m_index[e->m_name] = e;
    if (m_last != nullptr)
        m_last->m_next = e;
    else
        m_first = e;
    m_last = e;
    ++m_count;
    return true;
}

bool ZContainer::SetAdjZ(const char* name, double value)
{
    ZElement* e = Find(name);
    if (e == nullptr)
        return false;
    e->m_adjElevation = value;
    return true;
}

bool ZContainer::SetAsTP(const char* name)
{
    ZElement* e = Find(name);
    if (e == nullptr)
        return false;
    e->SetAsTP();
    return true;
}

bool ZContainer::IsTP(const char* name) const
{
    const ZElement* e = Find(name);
    return e != nullptr && e->IsTP();
}

bool ZContainer::GetAdjZ(const char* name, double& value) const
{
    const ZElement* e = Find(name);
    value = e != nullptr ? e->GetAdjZ() : kLevelUnknown;
    return value != kLevelUnknown;
}

bool ZContainer::Get(const char* name, double& elevation, double& distance, char* description,
                     unsigned descriptionSize) const
{
    const ZElement* e = Find(name);
    if (e == nullptr)
    {
        elevation = distance = kLevelUnknown;
        return false;
    }
    elevation = e->GetZ();
    distance = e->GetDistance();
    if (description != nullptr && descriptionSize > 0)
        safe_strcpy(description, e->GetDesc(), descriptionSize);
    return true;
}

const char* ZContainer::GetLast() const
{
    return m_last != nullptr ? m_last->GetName() : nullptr;
}

void ZContainer::Clear()
{
    ZElement* e = m_first;
    while (e != nullptr)
    {
        ZElement* next = e->m_next;
        delete e;
        e = next;
    }
    m_first = m_last = nullptr;
    m_count = 0;
    m_index.clear();
}

ZElement** ZContainer::NewArray(unsigned& count, int includeBenchmarks) const
{
    count = 0;
    unsigned n = 0;
    for (const ZElement* e = m_first; e != nullptr; e = e->m_next)
        if (includeBenchmarks != 0 || !e->IsBenchmark())
            ++n;
    if (n == 0)
        return nullptr;
    ZElement** array = new (std::nothrow) ZElement*[n];
    if (array == nullptr)
        return nullptr;
    for (ZElement* e = m_first; e != nullptr; e = e->m_next)
        if (includeBenchmarks != 0 || !e->IsBenchmark())
            array[count++] = e;
    return array;
}

// ---------------------------------------------------------------------------------------------
// LevelList: records

LevelList::LevelList() = default;

LevelList::~LevelList()
{
    // The header pointers point into the elements that the base deletes.
    m_header1 = m_header2 = nullptr;
}

void LevelList::GetOutputFile(char* out, unsigned size) const
{
    if (out == nullptr || size == 0)
        return;
    safe_strcpy(out, m_outputFile.c_char_str(), size);
}

bool LevelList::GetPointData(const char* name, double& elevation, double& distance, char* description,
                             unsigned descriptionSize) const
{
    return m_points.Get(name, elevation, distance, description, descriptionSize);
}

bool LevelList::AddRodHtIfChanged(LEVELS_RAWREC& scratch, double rodHeight)
{
    if (rodHeight == m_rodHt)
        return true;
    scratch = LEVELS_RAWREC();
    scratch.type = LEV_RODHT;
    scratch.active = 1;
    scratch.rodHt.rodHt = rodHeight;
    return addRawRec(scratch);
}

bool LevelList::AddBM(LEVELS_RAWREC& scratch, const char* name, const char* description, double elevation)
{
    scratch = LEVELS_RAWREC();
    scratch.type = LEV_BM;
    scratch.active = 1;
    safe_strcpy(scratch.bm.pt, name != nullptr ? name : "", sizeof scratch.bm.pt);
    safe_strcpy(scratch.bm.desc, description != nullptr ? description : "", sizeof scratch.bm.desc);
    scratch.bm.elev = elevation;
    scratch.bm.compElev = kLevelUnknown;
    scratch.bm.rodHt = 0.0;
    return addRawRec(scratch);
}

bool LevelList::AddMeasRecs(LEV_TYPE type, const char* name, const char* description,
                            const ReadingList& readings)
{
    bool ok = true;
    for (unsigned i = 0; i < readings.Count(); ++i)
    {
        const Reading* reading = readings.GetPointer(i);
        if (reading == nullptr)
            break;
        LEVELS_RAWREC rec;
        rec.type = type;
        rec.active = 1;
        rec.shot.Init(LEVEL_SHOT_TRIG);
        safe_strcpy(rec.shot.pt, name != nullptr ? name : "", sizeof rec.shot.pt);
        safe_strcpy(rec.shot.desc, description != nullptr ? description : "", kLevelMeasDescChars + 1);
        rec.shot.Copy(*reading);
        ok = addRawRec(rec) && ok;
    }
    return ok;
}

bool LevelList::FinishAdding(LEVELS_RAW_LIST_ELEMENT* previousLast)
{
    LEVELS_RAW_LIST_ELEMENT* firstNew = previousLast != nullptr ? previousLast->next : m_first;
    if (firstNew == nullptr)
        return true;
    m_current = firstNew;
    ComputeFromCurrent();

    if (m_outputFile.IsEmpty())
        return true;
    // The measurement is in the list whatever happens below; a file that cannot take it is
    // reported so that the user knows it is not saved.
    LevelsFile file;
    if (!file.OpenForAppend(m_outputFile))
        return false;
    m_current = firstNew;
    const bool written = WriteFromCurrent(file);
    return file.Close() && written;
}

bool LevelList::AddBMPlus(const char* name, const char* description, double rodHeight, double elevation,
                          const ReadingList& readings)
{
    ComputeIfTouched();
    LEVELS_RAW_LIST_ELEMENT* previousLast = m_last;
    // An opening benchmark always records its rod height.
    m_rodHt = kLevelUnknown;
    LEVELS_RAWREC scratch;
    AddRodHtIfChanged(scratch, rodHeight);
    AddBM(scratch, name, description, elevation);
    AddMeasRecs(LEV_BS, name, description, readings);
    return FinishAdding(previousLast);
}

bool LevelList::AddBMMinus(const char* name, const char* description, double rodHeight, double elevation,
                           const ReadingList& readings)
{
    ComputeIfTouched();
    LEVELS_RAW_LIST_ELEMENT* previousLast = m_last;
    LEVELS_RAWREC scratch;
    AddRodHtIfChanged(scratch, rodHeight);
    AddMeasRecs(LEV_FS, name, description, readings);
    AddBM(scratch, name, description, elevation);
    return FinishAdding(previousLast);
}

bool LevelList::AddTPShots(LEV_TYPE type, const char* name, const char* description, double rodHeight,
                           const ReadingList& readings)
{
    ComputeIfTouched();
    LEVELS_RAW_LIST_ELEMENT* previousLast = m_last;
    LEVELS_RAWREC scratch;
    AddRodHtIfChanged(scratch, rodHeight);
    AddMeasRecs(type, name, description, readings);
    return FinishAdding(previousLast);
}

bool LevelList::AddTPPlus(const char* name, const char* description, double rodHeight,
                          const ReadingList& readings)
{
    return AddTPShots(LEV_BS, name, description, rodHeight, readings);
}

bool LevelList::AddTPMinus(const char* name, const char* description, double rodHeight,
                           const ReadingList& readings)
{
    return AddTPShots(LEV_FS, name, description, rodHeight, readings);
}

bool LevelList::AddSSMinus(const char* name, const char* description, double rodHeight,
                           const ReadingList& readings)
{
    // Whether a foresight point is a turning point is decided when a backsight is taken on it.
    return AddTPMinus(name, description, rodHeight, readings);
}

void LevelList::FormatRec(const LEVELS_RAWREC& rec, char* out, unsigned outSize) const
{
    if (out == nullptr || outSize == 0)
        return;
    char line[kLevelLineSize];
    switch (rec.type)
    {
    case LEV_HEADER1:
        snprintf(line, sizeof line, "Project:%s Op:%s Loop:%s", rec.hdr1.project, rec.hdr1.op, rec.hdr1.loop);
        break;
    case LEV_HEADER2:
        snprintf(line, sizeof line, "Date:%s Time:%s Press:%s Temp:%s", rec.hdr2.date, rec.hdr2.time,
                 rec.hdr2.pressure, rec.hdr2.temperature);
        break;
    case LEV_BM:
        snprintf(line, sizeof line, "BM Pt:%s Z:%.3f Desc:%s", rec.bm.pt, rec.bm.elev, rec.bm.desc);
        break;
    case LEV_RODHT:
        snprintf(line, sizeof line, " Rod:%.3f", rec.rodHt.rodHt);
        break;
    case LEV_BS:
        rec.shot.FormatShot("BS", line, sizeof line);
        break;
    case LEV_FS:
        rec.shot.FormatShot("FS", line, sizeof line);
        break;
    case LEV_COMMENT:
        snprintf(line, sizeof line, "Comment: %s", rec.comment.text);
        break;
    default:
        snprintf(line, sizeof line, "Unrecognized record");
        break;
    }
    if (rec.active == 0)
        snprintf(out, outSize, "Deleted: %s", line);
    else
        snprintf(out, outSize, "%s", line);
}

bool LevelList::NextRecIsPlus()
{
    bool plus = true;
    for (setTop(); m_current != nullptr; setNext())
    {
        const LEV_TYPE type = m_current->rec.type;
        if (type == LEV_BM || type == LEV_BS)
            plus = false;
        else if (type == LEV_FS)
            plus = true;
    }
    return plus;
}

bool LevelList::writeLevFile(const String& path)
{
    LevelsFile file;
    if (!file.OpenToReplace(path))
        return false;
    bool written = true;
    if (setTop() != nullptr)
        written = WriteFromCurrent(file);
    return file.Close() && written;
}

bool LevelList::WriteFromCurrent(LevelsFile& file)
{
    bool ok = true;
    for (; m_current != nullptr; m_current = m_current->next)
        if (!file.WriteRec(m_current->rec))
            ok = false;
    return ok;
}

// ---------------------------------------------------------------------------------------------
// LevelList: computation

void LevelList::ComputeIfTouched()
{
    if (IsTouched())
        Compute();
}

bool LevelList::Compute()
{
    m_startBMElev = m_endBMElev = m_lastHIElev = m_lastTPElev = kLevelUnknown;
    m_rodHt = 0.0;
    m_fsDistSum = m_bsDistSum = 0.0;
    m_numTurns = 0;
    m_header1 = m_header2 = nullptr;
    m_points.Clear();
    m_endBMName[0] = '\0';

    SetCurrentPtr(nullptr);
    ComputeFromCurrent();
    ComputeLoopLength();
    LevelsAdjustment adjustment(this);
    adjustment.PerformAdjustment();
    return true;
}

bool LevelList::ComputeFromCurrent()
{
    // Reducing a run moves the cursor to the run's last record, so each run is reduced once.
    while (m_current != nullptr)
    {
        ComputeRec(&m_current->rec);
        setNext();
    }
    ClearTouched();
    return true;
}

bool LevelList::ComputeRec(LEVELS_RAWREC* rec)
{
    if (rec == nullptr || rec->active == 0)
        return false;
    switch (rec->type)
    {
    case LEV_HEADER1:
        m_header1 = rec;
        return true;
    case LEV_HEADER2:
        m_header2 = rec;
        return true;
    case LEV_RODHT:
        m_rodHt = rec->rodHt.rodHt;
        return true;
    case LEV_BM:
    {
        rec->bm.rodHt = m_rodHt;
        if (m_startBMElev == kLevelUnknown)
        {
            m_startBMElev = rec->bm.elev;
            m_lastTPElev = rec->bm.elev;
            rec->bm.compElev = kLevelUnknown;
        }
        else
        {
            m_endBMElev = rec->bm.elev;
            rec->bm.compElev = m_lastTPElev;
            safe_strcpy(m_endBMName, rec->bm.pt, sizeof m_endBMName);
            double z = 0.0, distance = 0.0;
            if (m_points.Get(rec->bm.pt, z, distance, nullptr, 0) && distance > 0.0)
                m_fsDistSum += distance;
        }
        m_points.Set(rec->bm.pt, rec->bm.elev, kLevelUnknown, rec->bm.desc);
        return true;
    }
    case LEV_BS:
    {
        rec->shot.rodHt = m_rodHt;
        rec->shot.inLoop = 0;
        double z = 0.0, distance = 0.0;
        if (!m_points.Get(rec->shot.pt, z, distance, nullptr, 0))
            return false;
        if (distance > 0.0)
            m_fsDistSum += distance;
        m_points.SetAsTP(rec->shot.pt);
        double vertical = kLevelUnknown, horizontal = kLevelUnknown;
        LevelsShot* last = computeVHDiff(rec->shot.pt, &vertical, &horizontal, LEV_BS);
        if (last == nullptr)
            return false;
        const double hi = z - vertical;
        m_lastHIElev = hi;
        last->elev = hi;
        if (horizontal > 0.0)
            m_bsDistSum += horizontal;
        return true;
    }
    case LEV_FS:
    {
        rec->shot.rodHt = m_rodHt;
        rec->shot.inLoop = 0;
        double vertical = kLevelUnknown, horizontal = kLevelUnknown;
        LevelsShot* last = computeVHDiff(rec->shot.pt, &vertical, &horizontal, LEV_FS);
        if (last == nullptr || !(m_lastHIElev > kLevelUnknown))
            return false;
        const double elevation = m_lastHIElev + vertical;
        m_lastTPElev = elevation;
        last->elev = elevation;
        m_points.Set(rec->shot.pt, elevation, horizontal, rec->shot.desc);
        return true;
    }
    default:
        return true;
    }
}

void LevelList::WalkRun(const char* point, LEV_TYPE type, std::vector<LEVELS_RAWREC*>& shots,
                        double* rodHeightChange)
{
    const LEV_TYPE other = type == LEV_BS ? LEV_FS : LEV_BS;
    LEVELS_RAW_LIST_ELEMENT* e = m_current;
    LEVELS_RAW_LIST_ELEMENT* rest = e;
    while (e != nullptr)
    {
        LEVELS_RAWREC& rec = e->rec;
        if (rec.type == LEV_BM || rec.type == other || (rec.type == type && strcmp(rec.shot.pt, point) != 0))
            break;
        if (rec.type == type)
            shots.push_back(&rec);
        else if (rec.type == LEV_RODHT && rec.active != 0 && rodHeightChange != nullptr)
            *rodHeightChange = rec.rodHt.rodHt;
        rest = e;
        e = e->next;
    }
    m_current = rest;
}

LevelsShot* LevelList::computeVHDiff(const char* point, double* vertical, double* horizontal, LEV_TYPE type)
{
    *vertical = kLevelUnknown;
    *horizontal = kLevelUnknown;
    const double rodHeight = m_rodHt;

    std::vector<LEVELS_RAWREC*> shots;
    // A rod height inside the run is in force for later records, not for this run.
    WalkRun(point, type, shots, &m_rodHt);
    if (shots.empty())
        return nullptr;

    ReadingList readings;
    for (LEVELS_RAWREC* rec : shots)
    {
        rec->shot.rodHt = rodHeight;
        rec->shot.inLoop = 0;
        readings.Add(&rec->shot);
    }
    LevelsShot* last = &shots.back()->shot;

    double meanVertical = 0.0, meanHorizontal = 0.0, maxVertical = 0.0, minVertical = 0.0, deviation = 0.0;
    if (readings.GetStatistics(meanVertical, meanHorizontal, maxVertical, minVertical, deviation) != 0)
    {
        *vertical = meanVertical - rodHeight;
        *horizontal = meanHorizontal;
    }
    last->vertDiff = *vertical;
    last->horizDist = *horizontal;
    return *vertical != kLevelUnknown ? last : nullptr;
}

bool LevelList::ComputeLoopLength()
{
    if (m_endBMElev == kLevelUnknown)
        return false;
    m_current = m_last;
    LEVELS_RAWREC* bm = ScanPrevForRec(LEV_BM);
    if (bm == nullptr)
        return false;

    m_fsDistSum = m_bsDistSum = 0.0;
    m_numTurns = 0;
    std::string target = bm->bm.pt;
    bool lookingForForesight = true;
    while (m_current != nullptr)
    {
        if (lookingForForesight)
        {
            LEVELS_RAWREC* fs = ScanPrevForRec(LEV_FS);
            if (fs == nullptr)
                break;
            if (target == fs->shot.pt)
            {
                if (fs->shot.horizDist > 0.0)
                    m_fsDistSum += fs->shot.horizDist;
                fs->shot.inLoop = 1;
                ++m_numTurns;
                lookingForForesight = false;
            }
        }
        else
        {
            LEVELS_RAWREC* bs = ScanPrevForRec(LEV_BS);
            if (bs == nullptr)
                break;
            if (bs->shot.horizDist > 0.0)
                m_bsDistSum += bs->shot.horizDist;
            bs->shot.inLoop = 1;
            ++m_numTurns;
            target = bs->shot.pt;
            lookingForForesight = true;
        }
        setPrev();
    }
    return true;
}

double LevelList::GetStartBMElev()
{
    ComputeIfTouched();
    return m_startBMElev;
}

double LevelList::GetEndBMElev()
{
    ComputeIfTouched();
    return m_endBMElev;
}

double LevelList::GetLastHIElev()
{
    ComputeIfTouched();
    return m_lastHIElev;
}

double LevelList::GetLastTPElev()
{
    ComputeIfTouched();
    return m_lastTPElev;
}

double LevelList::GetLastRodHt()
{
    ComputeIfTouched();
    return m_rodHt;
}

double LevelList::GetFShdist()
{
    ComputeIfTouched();
    return m_fsDistSum;
}

double LevelList::GetBShdist()
{
    ComputeIfTouched();
    return m_bsDistSum;
}

int LevelList::GetNumTurns()
{
    ComputeIfTouched();
    return m_numTurns;
}

double LevelList::GetClosure()
{
    ComputeIfTouched();
    if (m_endBMElev > kLevelUnknown)
        return m_endBMElev - m_lastTPElev;
    return kLevelUnknown;
}

const char* LevelList::GetEndBMName()
{
    ComputeIfTouched();
    return m_endBMName;
}

const char* LevelList::GetLastPtName()
{
    ComputeIfTouched();
    return m_points.GetLast();
}

const LEVELS_RAWREC* LevelList::GetHeader1()
{
    ComputeIfTouched();
    return m_header1;
}

const LEVELS_RAWREC* LevelList::GetHeader2()
{
    ComputeIfTouched();
    return m_header2;
}
