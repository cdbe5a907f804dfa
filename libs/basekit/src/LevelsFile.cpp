#include "TempFileCommit.h"

#include <basekit/BufferSearch.h>
#include <basekit/Errors.h>
#include <basekit/Format.h>
#include <basekit/LevelList.h>
#include <basekit/LevelsFile.h>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <platform/Files.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
constexpr ErrorID kErrDescribed = 30; // a failure described by its text
constexpr ErrorID kErrWrite = 24;     // a file cannot be written (with the path)
constexpr ErrorID kErrOpen = 92;      // a file cannot be opened (with the path)

const char* const kKeywords[] = {"H1", "H2", "BM", "LS", "BS", "FS", "--"};

std::string SystemPath(const String& path)
{
    return Files::ToSystemPath(std::wstring_view(path.c_str(), path.Length()));
}

// ---------------------------------------------------------------------------------------------
// Values

// Fixed-point text of a number, independent of the process locale.
std::string FixedText(double value, int decimals)
{
    char buffer[400];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return "0";
    return std::string(buffer, r.ptr);
}

// The zenith as packed degrees, minutes and seconds DDD.MMSSs (seconds rounded to a tenth,
// carried into minutes and degrees, so no "60" seconds appear); an unknown zenith is written
// as the marker itself.
std::string ZenithText(double zenith)
{
    if (zenith == kLevelUnknown)
        return FixedText(kLevelUnknown, 5);
    const double tenths = std::round(std::fabs(zenith) * (180.0 / 3.14159265358979323846) * 36000.0);
    if (!(tenths < 1e15))
        return FixedText(Format::r2dms(zenith), 5);
    const long long t = static_cast<long long>(tenths);
    char text[64];
    snprintf(text, sizeof text, "%s%lld.%02lld%03lld", zenith < 0.0 && t != 0 ? "-" : "", t / 36000,
             (t / 600) % 60, t % 600);
    return text;
}

std::string_view TrimSpaces(std::string_view v)
{
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
        v.remove_suffix(1);
    return v;
}

// A decimal number in the C locale, wholly consumed and finite.
bool ParseNumber(std::string_view text, double& value)
{
    text = TrimSpaces(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    double v = 0.0;
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Escapes the characters that would break the line structure: the comma (field separator),
// "%" (the escape itself), control characters (a line feed would split the record) and a
// final blank (trailing white space is trimmed on reading).
std::string Escape(const char* text, bool comment)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    if (text == nullptr)
        return out;
    const size_t length = strlen(text);
    // A comment whose text begins like a record keyword would read back as a deleted record.
    bool escapeFirst = false;
    if (comment && length >= 2)
        for (const char* keyword : kKeywords)
            if (text[0] == keyword[0] && text[1] == keyword[1])
                escapeFirst = true;
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool special = c == ',' || c == '%' || c < 0x20 || c == 0x7F || (i == 0 && escapeFirst) ||
                             (i + 1 == length && c == ' ');
        if (special)
        {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
        else
            out += static_cast<char>(c);
    }
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Decodes "%" and two hexadecimal digits; anything else stands as itself. The result is cut
// to the field's size.
void Unescape(std::string_view value, char* out, unsigned size)
{
    unsigned n = 0;
    for (size_t i = 0; i < value.size() && n + 1 < size; ++i)
    {
        char c = value[i];
        if (c == '%' && i + 2 < value.size() && HexValue(value[i + 1]) >= 0 && HexValue(value[i + 2]) >= 0)
        {
            c = static_cast<char>(HexValue(value[i + 1]) * 16 + HexValue(value[i + 2]));
            i += 2;
            if (c == '\0')
                continue;
        }
        out[n++] = c;
    }
    out[n] = '\0';
}

// ---------------------------------------------------------------------------------------------
// Fields of a line

struct Field
{
    std::string_view tag;
    std::string_view value;
};

// The fields after the keyword and its comma. False when the keyword is not followed by a
// comma.
bool SplitFields(const char* line, std::vector<Field>& fields, String* problem)
{
    fields.clear();
    const std::string_view text(line);
    if (text.size() <= 2)
        return true;
    if (text[2] != ',')
    {
        if (problem != nullptr)
            *problem = L"no comma after the keyword";
        return false;
    }
    size_t start = 3;
    while (start <= text.size())
    {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view field = text.substr(start, end - start);
        if (field.size() >= 2)
            fields.push_back(Field{field.substr(0, 2), field.substr(2)});
        start = end + 1;
    }
    return true;
}

const Field* FindField(const std::vector<Field>& fields, const char* tag)
{
    for (const Field& f : fields)
        if (f.tag == tag)
            return &f;
    return nullptr;
}

bool Fail(String* problem, const wchar_t* format, std::string_view tag)
{
    if (problem != nullptr)
    {
        const std::string t(tag);
        *problem = String::Format(format, String(t.c_str()).c_str());
    }
    return false;
}

// A required text field; its value is decoded into out.
bool RequireText(const std::vector<Field>& fields, const char* tag, char* out, unsigned size, String* problem)
{
    const Field* f = FindField(fields, tag);
    if (f == nullptr)
        return Fail(problem, L"missing field %s", tag);
    Unescape(f->value, out, size);
    return true;
}

// A number field with a value: false when the value is not a number.
bool NumberValue(const Field& f, double& value, String* problem)
{
    if (!ParseNumber(f.value, value))
        return Fail(problem, L"field %s is not a number", f.tag);
    return true;
}

bool IsKeyword(const char* text)
{
    for (const char* keyword : kKeywords)
        if (text[0] == keyword[0] && text[1] == keyword[1])
            return true;
    return false;
}

// The line of a record, without the deleted prefix and the line end; false for an unknown
// kind.
bool BuildLine(const LEVELS_RAWREC& rec, std::string& line)
{
    switch (rec.type)
    {
    case LEV_HEADER1:
        line = "H1,PR" + Escape(rec.hdr1.project, false) + ",OP" + Escape(rec.hdr1.op, false) + ",LP" +
               Escape(rec.hdr1.loop, false);
        return true;
    case LEV_HEADER2:
        line = "H2,DT" + Escape(rec.hdr2.date, false) + ",TM" + Escape(rec.hdr2.time, false) + ",PR" +
               Escape(rec.hdr2.pressure, false) + ",TP" + Escape(rec.hdr2.temperature, false);
        return true;
    case LEV_BM:
        line = "BM,PN" + Escape(rec.bm.pt, false) + ",EL" + FixedText(rec.bm.elev, 6) + ",--" +
               Escape(rec.bm.desc, false);
        return true;
    case LEV_RODHT:
        line = "LS,HR" + FixedText(rec.rodHt.rodHt, 6);
        return true;
    case LEV_BS:
    case LEV_FS:
    {
        line = rec.type == LEV_BS ? "BS" : "FS";
        line += ",PN" + Escape(rec.shot.pt, false);
        if (rec.shot.IsDigitalLevelShotType())
            line += ",VD" + FixedText(rec.shot.levelVd, 3) + ",HD" + FixedText(rec.shot.levelHd, 3);
        else
            line += ",ZE" + ZenithText(rec.shot.zenith) + ",SD" + FixedText(rec.shot.slopeDist, 3);
        line += ",--" + Escape(rec.shot.desc, false);
        return true;
    }
    case LEV_COMMENT:
        line = "--" + Escape(rec.comment.text, true);
        return true;
    default:
        return false;
    }
}

bool CopyOut(const std::string& line, char* out, unsigned size)
{
    if (out == nullptr || size == 0)
        return false;
    if (line.size() >= size)
    {
        out[0] = '\0';
        return false;
    }
    memcpy(out, line.c_str(), line.size() + 1);
    return true;
}

bool ParseShot(const char* line, LevelsShot& shot, String* problem)
{
    shot.Init(LEVEL_SHOT_TRIG);
    if (line == nullptr || strlen(line) < 2)
    {
        if (problem != nullptr)
            *problem = L"line too short";
        return false;
    }
    std::vector<Field> fields;
    if (!SplitFields(line, fields, problem))
        return false;
    if (!RequireText(fields, "PN", shot.pt, sizeof shot.pt, problem))
        return false;
    bool hasZenith = false, hasSlope = false, hasVertical = false, hasHorizontal = false;
    for (const Field& f : fields)
    {
        if (f.tag == "ZE")
        {
            hasZenith = true;
            if (TrimSpaces(f.value).empty())
            {
                shot.zenith = 0.0;
                continue;
            }
            double packed = 0.0;
            if (!NumberValue(f, packed, problem))
                return false;
            if (packed == kLevelUnknown)
            {
                shot.zenith = kLevelUnknown;
                continue;
            }
            double deg = 0.0, min = 0.0, sec = 0.0;
            Format::parsedeg(packed, deg, min, sec);
            if (std::fabs(min) >= 60.0 || std::fabs(sec) > 60.000001)
                return Fail(problem, L"field %s is not a packed angle", f.tag);
            shot.zenith = Format::dms2r(packed);
        }
        else if (f.tag == "SD" || f.tag == "VD" || f.tag == "HD")
        {
            const bool hasValue = !TrimSpaces(f.value).empty();
            double value = 0.0;
            if (hasValue && !NumberValue(f, value, problem))
                return false;
            if (f.tag == "SD")
            {
                hasSlope = true;
                if (hasValue)
                    shot.slopeDist = value;
            }
            else if (f.tag == "VD")
            {
                hasVertical = true;
                if (hasValue)
                {
                    shot.levelVd = value;
                    shot.shotType = LEVEL_SHOT_DIGITAL_LEVEL;
                }
            }
            else
            {
                hasHorizontal = true;
                if (hasValue)
                {
                    shot.levelHd = value;
                    shot.shotType = LEVEL_SHOT_DIGITAL_LEVEL;
                }
            }
        }
        else if (f.tag == "--")
            Unescape(f.value, shot.desc, sizeof shot.desc);
    }
    if (!(hasZenith && hasSlope) && !(hasVertical && hasHorizontal))
    {
        if (problem != nullptr)
            *problem = L"missing measurement fields (ZE and SD, or VD and HD)";
        return false;
    }
    return true;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// LevelsShot: display line and file line

void LevelsShot::FormatShot(const char* label, char* out, unsigned outSize) const
{
    if (out == nullptr || outSize == 0)
        return;
    if (IsDigitalLevelShotType())
        snprintf(out, outSize, " %s Pt:%s VD:%.3lf HD:%.3lf Desc:%s", label != nullptr ? label : "", pt,
                 levelVd, levelHd, desc);
    else
        snprintf(out, outSize, " %s Pt:%s ZE:%s SD:%.3lf Desc:%s", label != nullptr ? label : "", pt,
                 ZenithText(zenith).c_str(), slopeDist, desc);
}

bool LevelsShot::fmtOut(char* out, LEV_TYPE type, unsigned outSize) const
{
    LEVELS_RAWREC rec;
    rec.type = type == LEV_BS ? LEV_BS : LEV_FS;
    rec.shot = *this;
    std::string line;
    BuildLine(rec, line);
    return CopyOut(line + "\n", out, outSize);
}

bool LevelsShot::parse(const char* line)
{
    return ParseShot(line, *this, nullptr);
}

// ---------------------------------------------------------------------------------------------
// LevelsFile: lines

LEV_TYPE LevelsFile::getRecType(const char* line)
{
    if (line == nullptr || strlen(line) < 2)
        return LEV_UNKNOWN;
    for (int i = 0; i < 7; ++i)
        if (line[0] == kKeywords[i][0] && line[1] == kKeywords[i][1])
            return static_cast<LEV_TYPE>(i);
    return LEV_UNKNOWN;
}

bool LevelsFile::FormatLine(const LEVELS_RAWREC& rec, char* out, unsigned outSize)
{
    std::string line;
    if (!BuildLine(rec, line))
    {
        CopyOut(std::string(), out, outSize);
        return false;
    }
    if (rec.active == 0)
        line = "--" + line;
    return CopyOut(line, out, outSize);
}

bool LevelsFile::fmtOutHeader1(const LEVELS_RAWREC& rec, char* out, unsigned outSize)
{
    return rec.type == LEV_HEADER1 && FormatLine(rec, out, outSize);
}

bool LevelsFile::fmtOutHeader2(const LEVELS_RAWREC& rec, char* out, unsigned outSize)
{
    return rec.type == LEV_HEADER2 && FormatLine(rec, out, outSize);
}

bool LevelsFile::fmtOutBMRec(const LEVELS_RAWREC& rec, char* out, unsigned outSize)
{
    return rec.type == LEV_BM && FormatLine(rec, out, outSize);
}

bool LevelsFile::fmtOutRodHtRec(const LEVELS_RAWREC& rec, char* out, unsigned outSize)
{
    return rec.type == LEV_RODHT && FormatLine(rec, out, outSize);
}

bool LevelsFile::fmtOutComment(const LEVELS_RAWREC& rec, char* out, unsigned outSize)
{
    return rec.type == LEV_COMMENT && FormatLine(rec, out, outSize);
}

bool LevelsFile::ParseLine(const char* line, LEVELS_RAWREC& rec, String* problem)
{
    if (line == nullptr || line[0] == '\0' || line[1] == '\0')
    {
        if (problem != nullptr)
            *problem = L"line too short";
        return false;
    }
    return ParseRec(line, getRecType(line), rec, problem);
}

bool LevelsFile::ParseRec(const char* line, LEV_TYPE type, LEVELS_RAWREC& rec, String* problem)
{
    rec = LEVELS_RAWREC();
    rec.type = type;
    rec.active = 1;
    switch (type)
    {
    case LEV_HEADER1:
        return parseHeader1Rec(line, rec, problem);
    case LEV_HEADER2:
        return parseHeader2Rec(line, rec, problem);
    case LEV_BM:
        return parseLevelsBMRec(line, rec, problem);
    case LEV_RODHT:
        return parseLevelsRodHtRec(line, rec, problem);
    case LEV_BS:
    case LEV_FS:
        return ParseShot(line, rec.shot, problem);
    case LEV_COMMENT:
        return parseLevelsCommentRec(line, rec, problem);
    default:
        if (problem != nullptr)
            *problem = L"unknown record keyword";
        return false;
    }
}

bool LevelsFile::parseHeader1Rec(const char* line, LEVELS_RAWREC& rec, String* problem)
{
    std::vector<Field> fields;
    return SplitFields(line, fields, problem) &&
           RequireText(fields, "PR", rec.hdr1.project, sizeof rec.hdr1.project, problem) &&
           RequireText(fields, "OP", rec.hdr1.op, sizeof rec.hdr1.op, problem) &&
           RequireText(fields, "LP", rec.hdr1.loop, sizeof rec.hdr1.loop, problem);
}

bool LevelsFile::parseHeader2Rec(const char* line, LEVELS_RAWREC& rec, String* problem)
{
    std::vector<Field> fields;
    return SplitFields(line, fields, problem) &&
           RequireText(fields, "DT", rec.hdr2.date, sizeof rec.hdr2.date, problem) &&
           RequireText(fields, "TM", rec.hdr2.time, sizeof rec.hdr2.time, problem) &&
           RequireText(fields, "PR", rec.hdr2.pressure, sizeof rec.hdr2.pressure, problem) &&
           RequireText(fields, "TP", rec.hdr2.temperature, sizeof rec.hdr2.temperature, problem);
}

bool LevelsFile::parseLevelsBMRec(const char* line, LEVELS_RAWREC& rec, String* problem)
{
    rec.bm.pt[0] = '\0';
    rec.bm.desc[0] = '\0';
    rec.bm.elev = kLevelUnknown;
    rec.bm.compElev = kLevelUnknown;
    rec.bm.rodHt = 0.0;
    std::vector<Field> fields;
    if (!SplitFields(line, fields, problem) ||
        !RequireText(fields, "PN", rec.bm.pt, sizeof rec.bm.pt, problem))
        return false;
    bool hasElevation = false;
    for (const Field& f : fields)
    {
        if (f.tag == "EL" || f.tag == "FE")
        {
            if (!NumberValue(f, rec.bm.elev, problem))
                return false;
            hasElevation = true;
        }
        else if (f.tag == "--")
            Unescape(f.value, rec.bm.desc, sizeof rec.bm.desc);
    }
    if (!hasElevation)
        return Fail(problem, L"missing field %s", "EL");
    return true;
}

bool LevelsFile::parseLevelsRodHtRec(const char* line, LEVELS_RAWREC& rec, String* problem)
{
    rec.rodHt.rodHt = kLevelUnknown;
    std::vector<Field> fields;
    if (!SplitFields(line, fields, problem))
        return false;
    const Field* f = FindField(fields, "HR");
    if (f == nullptr)
        return Fail(problem, L"missing field %s", "HR");
    return NumberValue(*f, rec.rodHt.rodHt, problem);
}

bool LevelsFile::parseLevelsCommentRec(const char* line, LEVELS_RAWREC& rec, String* problem)
{
    // "--" before a record keyword and its comma is a deleted record.
    const char* rest = line + 2;
    if (strlen(rest) >= 3 && IsKeyword(rest) && rest[2] == ',' && getRecType(rest) != LEV_COMMENT)
    {
        if (!ParseRec(rest, getRecType(rest), rec, problem))
            return false;
        rec.active = 0;
        return true;
    }
    if (rest[0] == '-' && rest[1] == '-')
    {
        // A deleted comment.
        rec.type = LEV_COMMENT;
        rec.active = 0;
        Unescape(rest + 2, rec.comment.text, sizeof rec.comment.text);
        return true;
    }
    rec.type = LEV_COMMENT;
    Unescape(rest, rec.comment.text, sizeof rec.comment.text);
    return true;
}

// ---------------------------------------------------------------------------------------------
// LevelsFile: files

LevelsFile::~LevelsFile()
{
    if (m_file != nullptr)
        Close();
}

bool LevelsFile::Exists(const String& path)
{
    const std::string system = SystemPath(path);
    if (!Files::FileExists(system))
        return false;
    FILE* f = Files::Open(system, "r");
    if (f == nullptr)
        return false;
    fclose(f);
    return true;
}

bool LevelsFile::openFl(const String& path, const char* mode)
{
    Discard();
    m_path = path;
    m_file = Files::Open(SystemPath(path), mode);
    return m_file != nullptr;
}

void LevelsFile::Discard()
{
    if (m_file != nullptr)
        fclose(m_file);
    m_file = nullptr;
    if (!m_tempPath.empty())
        Files::RemoveFile(m_tempPath);
    m_tempPath.clear();
    m_targetPath.clear();
    m_writeFailed = false;
}

bool LevelsFile::closeFl()
{
    bool ok = true;
    if (m_file != nullptr)
        ok = fclose(m_file) == 0;
    m_file = nullptr;
    return ok;
}

bool LevelsFile::OpenToReplace(const String& path)
{
    Discard();
    m_path = path;
    const std::string system = SystemPath(path);
    std::string temp;
    if (!Files::CreateTempBeside(system, temp))
    {
        ErrorString(kErrOpen, path);
        return false;
    }
    m_file = Files::Open(temp, "w+");
    if (m_file == nullptr)
    {
        Files::RemoveFile(temp);
        ErrorString(kErrOpen, path);
        return false;
    }
    m_tempPath = temp;
    m_targetPath = Files::ReplaceTarget(system);
    return true;
}

bool LevelsFile::OpenForAppend(const String& path)
{
    if (!Files::FileExists(SystemPath(path)) || !openFl(path, "r+"))
    {
        m_file = nullptr;
        ErrorString(kErrOpen, path);
        return false;
    }
    if (fseek(m_file, 0, SEEK_END) != 0)
    {
        closeFl();
        ErrorString(kErrOpen, path);
        return false;
    }
    // A file whose last line was cut short (power lost while writing) must not have the next
    // record joined to that line.
    if (ftell(m_file) > 0 && fseek(m_file, -1, SEEK_END) == 0)
    {
        const int last = fgetc(m_file);
        fseek(m_file, 0, SEEK_END);
        if (last != '\n')
            WriteLine("\n");
    }
    return true;
}

bool LevelsFile::WriteLine(const char* line)
{
    if (m_file == nullptr)
        return false;
    const size_t length = strlen(line);
    if (fwrite(line, 1, length, m_file) != length)
    {
        m_writeFailed = true;
        return false;
    }
    return true;
}

bool LevelsFile::WriteRec(const LEVELS_RAWREC& rec)
{
    if (m_file == nullptr)
        return false;
    std::string line;
    if (!BuildLine(rec, line))
        return true;
    if (rec.active == 0)
        line = "--" + line;
    // A line that could not be read back is not written.
    if (line.size() >= kLevelLineSize - 1)
    {
        m_writeFailed = true;
        return false;
    }
    line += '\n';
    return WriteLine(line.c_str());
}

bool LevelsFile::Close()
{
    if (m_file == nullptr && m_tempPath.empty())
        return !std::exchange(m_writeFailed, false);
    bool ok = CommitTempFile(m_file, m_tempPath, m_targetPath, !m_writeFailed);
    m_writeFailed = false;
    if (!ok)
        ErrorString(kErrWrite, m_path);
    return ok;
}

bool LevelsFile::writeHeader1(const char* project, const char* op, const char* loop)
{
    LEVELS_RAWREC rec;
    rec.type = LEV_HEADER1;
    safe_strcpy(rec.hdr1.project, project, sizeof rec.hdr1.project);
    safe_strcpy(rec.hdr1.op, op, sizeof rec.hdr1.op);
    safe_strcpy(rec.hdr1.loop, loop, sizeof rec.hdr1.loop);
    return WriteRec(rec);
}

bool LevelsFile::writeHeader2(const char* date, const char* time, const char* pressure,
                              const char* temperature)
{
    LEVELS_RAWREC rec;
    rec.type = LEV_HEADER2;
    safe_strcpy(rec.hdr2.date, date, sizeof rec.hdr2.date);
    safe_strcpy(rec.hdr2.time, time, sizeof rec.hdr2.time);
    safe_strcpy(rec.hdr2.pressure, pressure, sizeof rec.hdr2.pressure);
    safe_strcpy(rec.hdr2.temperature, temperature, sizeof rec.hdr2.temperature);
    return WriteRec(rec);
}

bool LevelsFile::Create(const String& path, const String& project, const String& op, const String& loop,
                        const String& date, const String& time, const String& pressure,
                        const String& temperature)
{
    if (!OpenToReplace(path))
        return false;
    // Each c_char_str is valid while its String lives; copy before the next conversion.
    const std::string p = project.c_char_str(), o = op.c_char_str(), l = loop.c_char_str();
    const std::string d = date.c_char_str(), t = time.c_char_str(), pr = pressure.c_char_str(),
                      te = temperature.c_char_str();
    writeHeader1(p.c_str(), o.c_str(), l.c_str());
    writeHeader2(d.c_str(), t.c_str(), pr.c_str(), te.c_str());
    return Close();
}

bool LevelsFile::readNextRec(char* buffer, LEV_TYPE* type, bool* overlong)
{
    if (overlong != nullptr)
        *overlong = false;
    buffer[0] = '\0';
    if (m_file == nullptr)
        return false;
    unsigned n = 0;
    bool any = false;
    int c = 0;
    while ((c = fgetc(m_file)) != EOF)
    {
        any = true;
        if (c == '\n')
            break;
        if (n + 1 < kLevelLineSize)
            buffer[n++] = static_cast<char>(c);
        else if (overlong != nullptr)
            *overlong = true;
    }
    buffer[n] = '\0';
    if (!any)
        return false;
    TrimTrailingWhitespace(buffer);
    if (type != nullptr)
        *type = getRecType(buffer);
    return true;
}

bool LevelsFile::LoadHeaders(const String& path, String& project, String& op, String& loop, String& date,
                             String& time, String& pressure, String& temperature)
{
    project = op = loop = date = time = pressure = temperature = L"";
    if (!openFl(path, "r+"))
    {
        ErrorString(kErrOpen, path);
        return false;
    }
    bool seen1 = false, seen2 = false, ok = true;
    char buffer[kLevelLineSize];
    LEV_TYPE type = LEV_UNKNOWN;
    bool overlong = false;
    int lineNumber = 0;
    while (!(seen1 && seen2) && readNextRec(buffer, &type, &overlong))
    {
        ++lineNumber;
        if (overlong || (type != LEV_HEADER1 && type != LEV_HEADER2))
            continue;
        LEVELS_RAWREC rec;
        String problem;
        if (!ParseRec(buffer, type, rec, &problem))
        {
            if (ok)
                ErrorString(kErrDescribed, String::Format(L"Level file \"%s\", line %d: %s", path.c_str(),
                                                          lineNumber, problem.c_str()));
            ok = false;
            continue;
        }
        if (type == LEV_HEADER1 && !seen1)
        {
            project = rec.hdr1.project;
            op = rec.hdr1.op;
            loop = rec.hdr1.loop;
            seen1 = true;
        }
        else if (type == LEV_HEADER2 && !seen2)
        {
            date = rec.hdr2.date;
            time = rec.hdr2.time;
            pressure = rec.hdr2.pressure;
            temperature = rec.hdr2.temperature;
            seen2 = true;
        }
    }
    closeFl();
    return ok;
}

bool LevelsFile::LoadLL(const String& path, LevelList& list)
{
    list.AssignOutputFile(path);
    if (!openFl(path, "r+"))
    {
        ErrorString(kErrOpen, path);
        return false;
    }
    list.ClearList();

    char buffer[kLevelLineSize];
    LEV_TYPE type = LEV_UNKNOWN;
    bool overlong = false;
    int lineNumber = 0;
    int badLines = 0;
    int firstBadLine = 0;
    String firstProblem;
    while (readNextRec(buffer, &type, &overlong))
    {
        ++lineNumber;
        String problem;
        if (overlong)
            problem = String::Format(L"line longer than %u characters", kLevelLineSize - 1);
        else if (buffer[0] == '\0')
            continue; // an empty line holds nothing
        else
        {
            LEVELS_RAWREC rec;
            if (ParseLine(buffer, rec, &problem))
            {
                if (!list.addRawRec(rec))
                    problem = L"out of memory";
                else
                    continue;
            }
        }
        if (++badLines == 1)
        {
            firstBadLine = lineNumber;
            firstProblem = problem;
        }
    }
    const bool readError = ferror(m_file) != 0;
    closeFl();
    list.Compute();

    if (readError)
    {
        ErrorString(kErrDescribed,
                    String::Format(L"Level file \"%s\" could not be read to the end", path.c_str()));
        return false;
    }
    if (badLines > 0)
    {
        String text = String::Format(L"Level file \"%s\", line %d: %s", path.c_str(), firstBadLine,
                                     firstProblem.c_str());
        if (badLines > 1)
            text += String::Format(L" (%d lines could not be read)", badLines);
        ErrorString(kErrDescribed, text);
        return false;
    }
    return true;
}
