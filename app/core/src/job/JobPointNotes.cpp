#include <basekit/Errors.h>
#include <core/job/Job.h>
#include <core/sidefiles/PointNotesFile.h>
#include <core/util/TextHelpers.h>
#include <cstring>
#include <string>
#include <vector>

std::string Job::GetPointNotesPath() const
{
    return crdfile != nullptr ? PointNotesFile::PathFor(crdfile) : std::string();
}

int Job::HasNotesFile() const
{
    const std::string path = GetPointNotesPath();
    return !path.empty() && PointNotesFile::Exists(path) ? 1 : 0;
}

std::unique_ptr<PointNotes> Job::ReadPointNotes(const PointId* point, int kind, int* opened) const
{
    if (opened != nullptr)
        *opened = 0;
    const std::string path = GetPointNotesPath();
    if (point == nullptr || path.empty())
        return nullptr;
    return PointNotesFile::Read(path, *point, kind, opened);
}

void Job::DeletePointNotes(const PointId* point)
{
    const std::string path = GetPointNotesPath();
    if (point != nullptr && !path.empty())
        PointNotesFile::Delete(path, *point);
}

int Job::EditPointNotes(const PointId* point, const String& text, const std::vector<String>* categories,
                        int noDialog)
{
    const std::string path = GetPointNotesPath();
    if (point == nullptr || point->IsNameEmpty() || path.empty())
        return -1;
    String toStore = text;
    if (noDialog == 0)
    {
        if (!m_note_dialog)
        {
            ErrorString(30, L"The note dialog is not in this build");
            return 0;
        }
        String category;
        if (categories != nullptr && !categories->empty())
            category = categories->front();
        if (m_note_dialog(toStore, use_mru_save_style_notes, category) == 2)
            return 0;
    }
    const std::string utf8 = toStore.c_char_str();
    return PointNotesFile::Write(path, *point, utf8);
}

int Job::GetPointNoteSummaries(const PointId* points, char (*summaries)[80], int count) const
{
    if (points == nullptr || summaries == nullptr || count <= 0)
        return 0;
    const std::string path = GetPointNotesPath();
    if (path.empty())
        return 0;
    std::vector<PointId> ids(points, points + count);
    std::vector<std::string> texts(static_cast<std::size_t>(count));
    // Buffers of points without a record are left as they are: remember what they held.
    for (int i = 0; i < count; ++i)
        texts[static_cast<std::size_t>(i)] = summaries[i];
    const int result = PointNotesFile::Summaries(path, ids, texts);
    for (int i = 0; i < count; ++i)
    {
        const std::string& summary = texts[static_cast<std::size_t>(i)];
        const std::size_t n = std::min<std::size_t>(summary.size(), 79);
        std::memcpy(summaries[i], summary.data(), n);
        summaries[i][n] = '\0';
    }
    return result;
}
