#include <cstdio>
#include <platform/Files.h>
#include <shell/MapFrameRecords.h>

namespace
{
std::string FieldText(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c == ',' || c == '\n' || c == '\r')
            c = ' ';
    return out;
}

int Digit(int position, long number)
{
    if (position < 0 || position > 4)
        return 0;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%05ld", number);
    return digits[position] - '0';
}
} // namespace

int NormalizeCutSheetKind(int kind)
{
    return (kind == 0 || kind == 1 || kind == 3 || kind == 4) ? kind : 2;
}

std::string CutSheetFormatFileName(const std::string& dataFolder, int kind)
{
    static const char* const names[5] = {"cutptfm.stg", "cutclfm.stg", "cutslfm.stg", "cutgrdfm.stg",
                                         "cutstsfm.stg"};
    return dataFolder + names[NormalizeCutSheetKind(kind)];
}

std::string FormatCutSheetFormatList(const CutSheetFormatList& list)
{
    std::string text;
    for (const CutSheetFormatField& f : list)
    {
        if (f.name.empty() || f.text.empty())
            continue;
        text += FieldText(f.name) + "," + FieldText(f.text) + "," + (f.on ? "1" : "0") + "\n";
    }
    return text;
}

bool WriteCutSheetFormatFile(const std::string& path, const CutSheetFormatList& list)
{
    if (list.empty())
        return false;
    return Files::ReplaceFileContents(path, FormatCutSheetFormatList(list));
}

CutSheetFormatList CopyCutSheetFormatList(const CutSheetFormatList& list, int count)
{
    if (count <= 0)
        return {};
    std::size_t n = std::min<std::size_t>(list.size(), static_cast<std::size_t>(count));
    return CutSheetFormatList(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
}

bool GetDigitFlag(int position, long number)
{
    return Digit(position, number) > 0;
}

long SetDigitFlag(int position, bool on, long number)
{
    if (position < 0 || position > 4)
        return number;
    long weight = 1;
    for (int i = position; i < 4; ++i)
        weight *= 10;
    long digit = Digit(position, number);
    return number - digit * weight + (on ? weight : 0);
}

bool CheckDigitFlagCombination(int type, long number)
{
    bool d[5];
    for (int i = 0; i < 5; ++i)
        d[i] = GetDigitFlag(i, number);
    switch (type)
    {
    case 0:
        return !d[0] && (d[1] || d[2] || d[3] || d[4]);
    case 1:
        return !d[1] && (d[0] || d[2] || d[3] || d[4]);
    case 2:
        return (d[0] || d[1] || d[2] || d[3]) ? !d[2] : d[4];
    case 3:
        return !d[3] && (d[0] || d[1] || d[2]);
    default:
        return (d[0] || d[1] || d[2] || d[4]) ? !d[4] : d[3];
    }
}

LineCoefficients LineThroughPoints(double x1, double y1, double x2, double y2)
{
    LineCoefficients line;
    line.a = y2 - y1;
    line.b = x1 - x2;
    line.c = -(line.a * x1 + line.b * y1);
    return line;
}
