// Finding a text in the raw editor's rows.

#include <cctype>
#include <core/raw/RawRecord.h>
#include <core/raw/RawRecordSearch.h>

namespace
{
constexpr int kSteps = 4;

bool Searched(int step, int scope)
{
    switch (step)
    {
    case 0:
        return scope == 1 || scope == 3;
    case 1:
    case 2:
        return scope == 2 || scope == 3;
    default:
        return scope == 0 || scope == 3;
    }
}

const RawPosition* PointPart(const RawRecord* r)
{
    for (const RawPosition* p : {r->m_StorePoint.get(), r->m_Gps.get(), r->m_GridStorePoint.get()})
        if (p && !p->m_PointId.empty())
            return p;
    return nullptr;
}

bool WordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}
} // namespace

bool GetSearchField(const RawRecord* r, int step, int scope, std::string& field)
{
    field.clear();
    if (!r || !Searched(step, scope))
        return false;
    switch (step)
    {
    case 0:
        if (RawRecord::GetKind(r) == kRawNote && r->m_Note)
            field = r->m_Note->m_Text;
        break;
    case 1:
        if (r->m_Observation && !r->m_Observation->m_FromId.empty())
            field = r->m_Observation->m_FromId;
        else if (const RawPosition* p = PointPart(r))
            field = p->m_PointId;
        else if (r->m_Backsight)
            field = r->m_Backsight->m_OccupiedId;
        break;
    case 2:
        if (r->m_Observation && !r->m_Observation->m_ToId.empty())
            field = r->m_Observation->m_ToId;
        else if (r->m_Backsight)
            field = r->m_Backsight->m_BacksightId;
        break;
    default:
        if (r->m_Observation)
            field = r->m_Observation->m_Description;
        else if (const RawPosition* p = PointPart(r))
            field = p->m_Description;
        break;
    }
    return !field.empty();
}

int FindInField(const std::string& field, const std::string& text, int offset, bool wholeWord)
{
    const std::string wanted = text.substr(0, 255);
    if (wanted.empty())
        return -1;
    const auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    for (std::size_t at = static_cast<std::size_t>(offset + 1); at + wanted.size() <= field.size(); ++at)
    {
        bool same = true;
        for (std::size_t i = 0; i < wanted.size() && same; ++i)
            same = lower(static_cast<unsigned char>(field[at + i])) ==
                   lower(static_cast<unsigned char>(wanted[i]));
        if (!same)
            continue;
        if (wholeWord && ((at > 0 && WordCharacter(field[at - 1])) ||
                          (at + wanted.size() < field.size() && WordCharacter(field[at + wanted.size()]))))
            continue;
        return static_cast<int>(at);
    }
    return -1;
}

bool FindNextInRows(const std::vector<const RawRecord*>& rows, RawSearchState& s, const std::string& text,
                    int scope, int direction, bool wholeWord)
{
    s.m_Found = false;
    const int count = static_cast<int>(rows.size());
    const int start = s.m_Row;
    for (int row = start; row >= 0 && row < count; row += direction == 1 ? 1 : -1)
    {
        if (row != start)
        {
            s.m_Step = 0;
            s.m_Offset = -1;
        }
        const RawRecord* record = rows[static_cast<std::size_t>(row)];
        // A header row shows the record of the row after it.
        if (!record || (row + 1 < count && rows[static_cast<std::size_t>(row + 1)] == record))
            continue;
        for (; s.m_Step < kSteps; ++s.m_Step)
        {
            if (s.m_Step != s.m_MatchStep)
                s.m_Offset = -1;
            std::string field;
            if (!GetSearchField(record, s.m_Step, scope, field))
                continue;
            const int at = FindInField(field, text, s.m_Offset, wholeWord);
            if (at >= 0)
            {
                s.m_Offset = at;
                s.m_MatchStep = s.m_Step;
                s.m_Row = row;
                s.m_Found = true;
                return true;
            }
        }
    }
    // The next search starts over from the other end.
    s.m_Step = 0;
    s.m_Offset = -1;
    s.m_MatchStep = -1;
    s.m_Row = direction == 1 ? 0 : count - 1;
    return false;
}
