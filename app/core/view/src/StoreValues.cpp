#include <basekit/DebugLog.h>
#include <core/raw/RawRecordBuffer.h>
#include <cstring>
#include <view/StoreValues.h>

int32_t GNSSStoreKind = 1;
int32_t TSShotKind = 1;
int32_t PointWriteFailed = 0;
int32_t HybridState = 0;
int32_t TraverseState = 0;
int32_t StoreFailureLatch = 0;
int32_t RoutineClass = 0;
std::string ReceiverNote;

namespace
{
constexpr std::size_t kRawTextLimit = 499;

int CountIdPlaces(const std::string& note)
{
    int count = 0;
    for (std::size_t at = note.find("%s"); at != std::string::npos; at = note.find("%s", at + 2))
        ++count;
    return count;
}
} // namespace

int32_t GetRoutineClass(int32_t routine)
{
    int32_t kind = 0;
    switch (routine)
    {
    case 1:
    case 7:
    case 11:
    case 14:
    case 20:
    case 21:
        kind = 1;
        break;
    case 2:
    case 3:
    case 5:
    case 6:
    case 17:
    case 18:
    case 23:
        kind = 2;
        break;
    case 4:
        kind = 31;
        break;
    case 8:
    case 32:
    case 35:
        kind = 8;
        break;
    case 9:
    case 10:
    case 12:
    case 13:
    case 15:
    case 16:
    case 19:
    case 22:
        kind = routine;
        break;
    default:
        kind = routine >= 24 && routine <= 31 ? 31 : 0;
        break;
    }
    RoutineClass = kind;
    return kind;
}

bool FormatPendingNoteWithPointId(const char* note, const char* id)
{
    const std::string text = note != nullptr ? note : "";
    // The id goes into a note line: a line break in it cannot start a record.
    const std::string name = RawNoteText(id != nullptr ? id : "");
    if (text.size() + name.size() >= kRawTextLimit)
    {
        g_debug->WriteDebugComment(NOT_SPECIFIED, "Failure adding PN to the RAW Buffer!!");
        return false;
    }
    // The id is put in place as text: the rest of the note is never a format.
    std::string out = text;
    const std::size_t at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, name);
    RawRecordBuffer() = out;
    return true;
}

bool PreparePendingNote(const char* note, const char* id)
{
    if (note == nullptr || *note == '\0')
        return false;
    const std::string text(note, strnlen(note, kRawTextLimit));
    const int places = CountIdPlaces(text);
    if (places == 1)
        return FormatPendingNoteWithPointId(text.c_str(), id);
    if (places > 1)
        g_debug->WriteDebugComment(NOT_SPECIFIED, "Failure clearing the RAW Buffer; multiple PNs!!");
    RawRecordBuffer() = text;
    return true;
}
