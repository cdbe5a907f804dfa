#include <basekit/DebugLog.h>
#include <core/job/Job.h>
#include <core/shell/ShellServices.h>
#include <core/util/TextHelpers.h>
#include <cstring>
#include <geoshift/ProjectionParameters.h>
#include <platform/Folders.h>
#include <rastergrid/RasterGrid.h>
#include <string>

int32_t g_GridsSeen = 0;
int32_t g_MessagesSilenced = 0;

namespace
{
constexpr unsigned kCaptionText = 141;
constexpr unsigned kGridLoadFailedText = 288;
constexpr unsigned kMessageLimit = 255;

String Text(unsigned id)
{
    String text;
    text.LoadStringW(id);
    return text;
}

// The format is resource or caller text: the argument goes into its first "%s" by plain
// substitution, never through printf, so a stray conversion cannot read past the argument.
String PutArgument(const String& format, const String& argument)
{
    if (format.IsEmpty())
        return argument;
    std::wstring text = format.c_str();
    const std::size_t at = text.find(L"%s");
    if (at != std::wstring::npos)
        text.replace(at, 2, argument.c_str());
    return String(text.c_str());
}

// A grid name of a coordinate system stays inside the program folder.
bool IsProgramFolderName(const char* name)
{
    std::string text = name;
    for (char& c : text)
        if (c == '\\')
            c = '/';
    if (text.empty() || text[0] == '/')
        return false;
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t end = text.find('/', start);
        const std::string part =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}
} // namespace

bool GridLoadShowsWaitWindow(int rows, int columns)
{
    return static_cast<long long>(rows + 1) * (columns + 1) > 36000;
}

RasterGrid* read_grid_file(const char* path)
{
    if (path == nullptr || *path == '\0')
        return nullptr;
    LogAndOutputDebugString((std::string("read_grid_file: ") + path).c_str());
    int maxCol = 0, maxRow = 0;
    double x0 = 0, y0 = 0, dx = 0, dy = 0;
    if (ReadGridFileHeader(path, &maxCol, &maxRow, &x0, &y0, &dx, &dy) == 0)
        return nullptr;
    // The wait window of a long load belongs to the screens; the load itself does not depend on it.
    (void)GridLoadShowsWaitWindow(maxRow, maxCol);
    return ReadGridFile(path, nullptr, 0, nullptr, 1);
}

void Job::ReleaseSystemGrids()
{
    for (RasterGrid*& grid : m_system_grids)
        RasterGrid::Release(&grid);
}

void Job::CheckGridFileLoad(const char* first, const char* second, const char* third, const char* subject)
{
    LogAndOutputDebugString("CheckGridFileLoad");
    const ProjectionParameters* parameters = GetProjectionParameters();
    const char* datum = parameters != nullptr ? parameters->m_szDatumName : "";
    if (m_grid_datum_name != nullptr)
    {
        if (std::strcmp(m_grid_datum_name, datum) != 0)
        {
            LogAndOutputDebugString("File name changed, wipe out grid");
            g_GridsSeen = 0;
            FreeHeapString(&m_grid_datum_name);
            FreeHeapString(&m_last_once_message);
            ReleaseSystemGrids();
        }
        else if (g_GridsSeen != 0)
        {
            return;
        }
    }
    g_GridsSeen = 1;
    bool failed = false;
    bool loadedHere = false;
    if (m_grid_loading == 0)
    {
        m_grid_loading = 1;
        loadedHere = true;
        const char* names[3] = {first, second, third};
        std::string folder = Folders::ProgramFolder();
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        for (int i = 0; i < 3; ++i)
        {
            if (names[i] == nullptr || *names[i] == '\0')
                continue;
            if (m_system_grids[i] == nullptr && IsProgramFolderName(names[i]))
            {
                std::string path = folder + names[i];
                for (char& c : path)
                    if (c == '\\')
                        c = '/';
                m_system_grids[i] = read_grid_file(path.c_str());
            }
            if (m_system_grids[i] == nullptr)
                failed = true;
        }
        m_grid_loading = 0;
    }
    SetHeapString(&m_grid_datum_name, datum, true);
    if (failed && loadedHere)
    {
        LogAndOutputDebugString("grid load failed");
        String wideSubject;
        wideSubject.AssignUTF8(subject != nullptr ? subject : "");
        ShowMessage(Text(kGridLoadFailedText), wideSubject, Text(kCaptionText));
        ReleaseSystemGrids();
    }
}

String Job::ShowMessage(const String& format, const String& argument, const String& caption)
{
    const String message = PutArgument(format, argument);
    ShellMessageBox(ShellMainWindow(), message, &caption, 0x30);
    return message;
}

String Job::ShowMessage(unsigned formatId, unsigned argumentId, unsigned captionId)
{
    return ShowMessage(Text(formatId), Text(argumentId), Text(captionId));
}

String Job::ShowMessage(unsigned formatId, const String& argument, unsigned captionId)
{
    return ShowMessage(Text(formatId), argument, Text(captionId));
}

String Job::ShowMessageOnce(const String& format, const String& argument)
{
    if (g_MessagesSilenced != 0)
        return String();
    const String message = PutArgument(format, argument);
    char narrow[kMessageLimit + 1];
    CStringToChars(message, narrow, sizeof narrow);
    if (m_last_once_message != nullptr && std::strcmp(m_last_once_message, narrow) == 0)
        return message;
    SetHeapString(&m_last_once_message, narrow, true);
    ShowMessage(format, argument, Text(kCaptionText));
    return message;
}

String Job::ShowMessageOnce(unsigned formatId, const String& argument)
{
    return ShowMessageOnce(Text(formatId), argument);
}
