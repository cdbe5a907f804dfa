#include <algorithm>
#include <basekit/CStringHelpers.h>
#include <basekit/KorvaneTime.h>
#include <basekit/StringList.h>
#include <cctype>
#include <climits>
#include <cmath>
#include <core/points/CrdFile.h>
#include <core/util/TextHelpers.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <platform/Files.h>
#include <unistd.h>

namespace
{
constexpr double kEmptyTolerance = 0.000001;
constexpr const char* kSignature = "New CRD Format2";
constexpr const char* kOldSignature = "New CRD Format";
// Error code recorded when a numeric point number lies too far beyond the file's end.
constexpr ErrorID kErrNumericGap = 87;
// No write position found yet (negative positions mean "overwrite at this offset").
constexpr long kNoPosition = LONG_MIN;

void PutDouble(unsigned char* p, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(bits >> (8 * i));
}

double GetDouble(const unsigned char* p)
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(p[i]) << (8 * i);
    double value = 0;
    std::memcpy(&value, &bits, 8);
    return value;
}

// A NUL-terminated text inside a fixed field of size bytes (the last byte always NUL).
std::string FieldText(const unsigned char* p, size_t size)
{
    size_t n = 0;
    while (n + 1 < size && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

void PutText(unsigned char* p, size_t size, const std::string& text)
{
    std::memset(p, 0, size);
    std::memcpy(p, text.data(), std::min(text.size(), size - 1));
}

bool IsBlank(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool IsEmptyValues(const std::string& description, double e, double n, double z)
{
    return IsBlank(description) && std::fabs(e) < kEmptyTolerance && std::fabs(n) < kEmptyTolerance &&
           std::fabs(z) < kEmptyTolerance;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Strip(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string Cut(const std::string& s, int32_t width)
{
    return width >= 0 && s.size() > static_cast<size_t>(width) ? s.substr(0, width) : s;
}

// The whole number of a numeric point name, or -1 when the text is not a whole number.
long NumberOf(const char* text)
{
    if (!text || !*text)
        return -1;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    while (end && *end == ' ')
        ++end;
    if (errno != 0 || end == text || (end && *end) || v > 2000000000LL || v < -2000000000LL)
        return -1;
    return static_cast<long>(v);
}

char* HeapCopy(const std::string& s)
{
    return strdup(s.c_str());
}

// Adds delta to a run of decimal digits too long for a number; the run keeps its length
// where it can.
std::string AddToDigitText(std::string digits, long delta)
{
    if (delta >= 0)
    {
        long carry = delta;
        for (size_t i = digits.size(); i-- > 0 && carry > 0;)
        {
            long d = (digits[i] - '0') + carry;
            digits[i] = static_cast<char>('0' + d % 10);
            carry = d / 10;
        }
        if (carry > 0)
            digits.insert(0, std::to_string(carry));
        return digits;
    }
    long borrow = -delta;
    for (size_t i = digits.size(); i-- > 0 && borrow > 0;)
    {
        long d = (digits[i] - '0') - (borrow % 10);
        borrow /= 10;
        if (d < 0)
        {
            d += 10;
            ++borrow;
        }
        digits[i] = static_cast<char>('0' + d);
    }
    return digits;
}
} // namespace

bool IsPointListText(const char* text, bool blankResult)
{
    if (!text)
        return blankResult;
    int counted = 0;
    for (const char* p = text; *p && counted < 256; ++p)
    {
        if (*p == ',' || *p == '-')
            return true;
        if (*p != ' ')
            ++counted;
    }
    return counted > 0 ? false : blankResult;
}

int32_t IsNewCrdFormatHeader(FILE* file, bool* found)
{
    unsigned char header[kAlphaHeaderSize] = {};
    if (!file || std::fseek(file, 0, SEEK_SET) != 0 ||
        std::fread(header, 1, sizeof header, file) != sizeof header)
        return 0;
    header[103] = 0;
    if (std::strncmp(reinterpret_cast<const char*>(header + 72), kOldSignature, 14) != 0)
        return 0;
    if (found)
        *found = true;
    return 1;
}

void FreeDrawListNode(DrawListNode* node)
{
    delete node;
}

bool CrdFile::NameLess::operator()(const std::string& a, const std::string& b) const
{
    return compare_names(a.c_str(), b.c_str()) < 0;
}

// ---------------------------------------------------------------------------------------------
// Construction and the file

CrdFile::CrdFile()
{
    readCursor_ = 0;
}

CrdFile::~CrdFile()
{
    if (db_ && batch_)
        EndBatch();
    if (alphaBatch_)
        FlushAlphaBatch();
    FreePointList();
    reservedNames_.clear();
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    CloseDatabase();
}

void CrdFile::SetPath(const String& path)
{
    if (path == path_)
        return;
    path_ = path;
    kind_ = -1;
}

const char* CrdFile::GetPathChars() const
{
    // Paths reach the file system with "/" whatever separator the caller typed.
    pathChars_ = path_.c_utf8_str() ? path_.c_utf8_str() : "";
    std::replace(pathChars_.begin(), pathChars_.end(), '\\', '/');
    return pathChars_.c_str();
}

void CrdFile::SetAllPointsTextIds(unsigned first, unsigned second)
{
    allPointsIds_[0] = first;
    allPointsIds_[1] = second;
}

void CrdFile::SetNodeRemovedCallback(std::function<void(DrawListNode*)> callback)
{
    nodeRemoved_ = std::move(callback);
}

void CrdFile::GetTodayText(String& out)
{
    out = KorvaneTime::Now().FormatDate();
    out.Replace(L"/", L"-");
}

void CrdFile::GetNowText(String& out)
{
    out = KorvaneTime::Now().FormatTime(false);
}

ErrorID CrdFile::Open(int32_t quiet, int32_t resetNames, int32_t noCreateNotice)
{
    if (file_)
    {
        std::fclose(file_);
        file_ = nullptr;
    }
    std::string lowerPath = GetPathChars();
    for (char& c : lowerPath)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lowerPath.find(".crdb") != std::string::npos)
    {
        kind_ = 2;
        nameWidth_ = descWidth_ = 255;
        if (resetNames)
        {
            highestName_.SetNameChars("0");
            nextName_.SetNameChars("0");
        }
        std::error_code ec;
        const bool existed = std::filesystem::exists(GetPathChars(), ec);
        if (OpenTable() && tableVerified_ && rowCount_ >= 0)
        {
            if (!existed && !noCreateNotice && observer_)
            {
                String date, time;
                GetTodayText(date);
                GetNowText(time);
                observer_->FileCreated(1, date, time);
            }
            return 0;
        }
        CloseDatabase();
        db_.reset();
        if (observer_)
            observer_->ReportOpenError(24, path_);
        return 92;
    }
    if (kind_ == 2)
        return 92;
    bool created = false;
    const ErrorID code = OpenBinary(created);
    if (observer_)
    {
        if (created && !noCreateNotice)
        {
            String date, time;
            GetTodayText(date);
            GetNowText(time);
            observer_->FileCreated(1, date, time);
        }
        if (!file_ && !quiet)
            observer_->ReportOpenError(code, path_);
    }
    return file_ ? 0 : 92;
}

ErrorID CrdFile::OpenBinary(bool& created)
{
    created = false;
    const std::string path = GetPathChars();
    if (path.empty())
        return 90;
    if (FILE* probe = std::fopen(path.c_str(), "rb"))
    {
        std::fclose(probe);
        FILE* append = std::fopen(path.c_str(), "ab");
        if (!append)
            return 24;
        std::fclose(append);
        file_ = std::fopen(path.c_str(), "rb+");
        if (!file_)
            return 24;
        unsigned char header[kAlphaHeaderSize] = {};
        const size_t got = std::fread(header, 1, sizeof header, file_);
        header[103] = 0;
        const char* signature = reinterpret_cast<const char*>(header + 72);
        nameWidth_ = 9;
        descWidth_ = 31;
        if (got < sizeof header || std::strlen(signature) < 6 ||
            std::strncmp(signature, kOldSignature, 14) != 0)
        {
            kind_ = 0;
            unsigned char record[kNumericRecordSize];
            long highest = 0;
            if (ReadAt(0, record, sizeof record))
            {
                const double v = GetDouble(record);
                // A damaged header must not make the highest number absurd.
                if (std::isfinite(v) && std::fabs(v) <= kMaxNumericName)
                    highest = std::labs(static_cast<long>(v));
            }
            highestName_.SetNameChars(std::to_string(highest).c_str());
            return 0;
        }
        kind_ = 1;
        if (header[86] != '2')
            return ConvertOldAlphaFile();
        const long size = FileSize();
        const long count = size > kAlphaHeaderSize ? (size - kAlphaHeaderSize) / kAlphaRecordSize : 0;
        highestName_.SetNameChars("0");
        if (count > 0)
        {
            unsigned char record[kAlphaRecordSize];
            if (ReadAt(kAlphaHeaderSize + (count - 1) * kAlphaRecordSize, record, sizeof record))
            {
                const std::string name = Upper(Strip(FieldText(record + 56, 10)));
                if (!name.empty())
                    highestName_.SetNameChars(name.c_str());
            }
        }
        return 0;
    }
    // A .crd file is always binary; a setting that asks for the SQLite form does not apply.
    kind_ = newFileKind_ == 0 ? 0 : 1;
    nameWidth_ = 9;
    descWidth_ = 31;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 92;
    std::fclose(f);
    file_ = std::fopen(path.c_str(), "rb+");
    if (!file_)
        return 23;
    highestName_.SetNameChars("0");
    if (kind_ == 1)
    {
        unsigned char header[kAlphaHeaderSize] = {};
        String today;
        GetTodayText(today);
        PutText(header + 8, 32, today.c_char_str() ? today.c_char_str() : "");
        PutText(header + 72, 16, kSignature);
        WriteAt(0, header, sizeof header);
    }
    else
    {
        unsigned char header[kNumericRecordSize] = {};
        const time_t now = time(nullptr);
        tm local{};
        localtime_r(&now, &local);
        char text[32];
        std::snprintf(text, sizeof text, "%4d.%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday);
        PutDouble(header + 16, std::atof(text));
        WriteAt(0, header, sizeof header);
    }
    std::fflush(file_);
    created = true;
    return 0;
}

int32_t CrdFile::ConvertOldAlphaFile()
{
    // The older form may hold its records in any order: sort them and rewrite the file whole.
    const long size = FileSize();
    std::vector<unsigned char> content(static_cast<size_t>(std::max(size, 0L)));
    if (size < kAlphaHeaderSize || !ReadAt(0, content.data(), content.size()))
        return 24;
    const long count = (size - kAlphaHeaderSize) / kAlphaRecordSize;
    std::vector<std::vector<unsigned char>> records;
    records.reserve(count);
    for (long i = 0; i < count; ++i)
    {
        const unsigned char* p = content.data() + kAlphaHeaderSize + i * kAlphaRecordSize;
        records.emplace_back(p, p + kAlphaRecordSize);
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) {
                         return compare_names(FieldText(a.data() + 56, 10).c_str(),
                                              FieldText(b.data() + 56, 10).c_str()) < 0;
                     });
    std::vector<unsigned char> out(content.begin(), content.begin() + kAlphaHeaderSize);
    PutText(out.data() + 72, 16, kSignature);
    for (const auto& r : records)
        out.insert(out.end(), r.begin(), r.end());
    if (!ReplaceFileWith(out))
        return 24;
    highestName_.SetNameChars(
        records.empty() ? "0" : Upper(Strip(FieldText(records.back().data() + 56, 10))).c_str());
    if (!highestName_.GetNameChars() || !*highestName_.GetNameChars())
        highestName_.SetNameChars("0");
    return 0;
}

ErrorID CrdFile::EnsureOpen(bool& openedHere)
{
    openedHere = false;
    if (IsOpen())
        return 0;
    const ErrorID e = Open(0, 0, 0);
    if (e == 0)
        openedHere = true;
    return e;
}

bool CrdFile::IsOpen() const
{
    return kind_ == 2 ? dbOpen_ : file_ != nullptr;
}

void CrdFile::Close()
{
    if (kind_ == 2)
    {
        EndBatch();
        CloseDatabase();
        db_.reset();
        return;
    }
    if (alphaBatch_)
        FlushAlphaBatch();
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    readCursor_ = -1;
}

ErrorID CrdFile::Reopen()
{
    std::string lowerPath = Upper(GetPathChars());
    if (lowerPath.find(".CRDB") != std::string::npos)
    {
        if (dbOpen_)
        {
            kind_ = 2;
            nameWidth_ = descWidth_ = 255;
            return 0;
        }
        const bool wasSqlite = kind_ == 2;
        if (Open(0, wasSqlite ? 0 : 1, 0) != 0)
            return 92;
        if (!wasSqlite)
            LoadTable(false);
        ResetNextName(true);
        return 0;
    }
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    if (kind_ == -1)
        return Open(0, 1, 0);
    file_ = std::fopen(GetPathChars(), "rb");
    return file_ ? 0 : 92;
}

void CrdFile::OpenAtStart()
{
    const bool ok = Open(0, 1, 0) == 0;
    if (ok)
    {
        RemoveStaleWorkingCopy();
        Close();
    }
    if (ok)
        ResetNextName(true);
    else if (kind_ != 2)
    {
        highestName_.SetNameChars("0");
        nextName_.SetNameChars("0");
    }
}

namespace
{
// Records in a binary coordinate file of the given kind, or -1 when its size does not fit one.
long CountFileRecords(const std::string& path, int32_t kind)
{
    std::error_code ec;
    const auto size = static_cast<long>(std::filesystem::file_size(path, ec));
    if (ec)
        return -1;
    if (kind == 1)
    {
        if (size < kAlphaHeaderSize || (size - kAlphaHeaderSize) % kAlphaRecordSize != 0)
            return -1;
        return (size - kAlphaHeaderSize) / kAlphaRecordSize;
    }
    if (size == 0 || size % kNumericRecordSize != 0)
        return -1;
    return size / kNumericRecordSize - 1;
}
} // namespace

std::string CrdFile::GetWorkingCopyPath() const
{
    std::string path = GetPathChars();
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string ext;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && name.size() - dot - 1 >= 1 && name.size() - dot - 1 <= 4)
    {
        ext = name.substr(dot);
        name.erase(dot);
    }
    return folder + "$" + name + "$" + ext;
}

void CrdFile::RemoveStaleWorkingCopy()
{
    if (kind_ != 0 && kind_ != 1)
        return;
    const std::string copy = GetWorkingCopyPath();
    std::error_code ec;
    if (!std::filesystem::exists(copy, ec))
        return;
    if (file_)
        std::fflush(file_);
    const long ours = CountFileRecords(GetPathChars(), kind_);
    const long theirs = CountFileRecords(copy, kind_);
    // The copy goes only when the job's file is known to hold at least as much.
    if (ours >= 0 && theirs >= 0 && ours >= theirs)
        std::filesystem::remove(copy, ec);
}

bool CrdFile::IsEmpty() const
{
    const char* h = highestName_.GetNameChars();
    return !h || !*h || std::strcmp(h, "0") == 0;
}

long CrdFile::FileSize()
{
    if (!file_ || std::fseek(file_, 0, SEEK_END) != 0)
        return -1;
    return std::ftell(file_);
}

bool CrdFile::ReadAt(long offset, void* buffer, size_t size)
{
    return file_ && std::fseek(file_, offset, SEEK_SET) == 0 && std::fread(buffer, 1, size, file_) == size;
}

bool CrdFile::WriteAt(long offset, const void* buffer, size_t size)
{
    return file_ && std::fseek(file_, offset, SEEK_SET) == 0 && std::fwrite(buffer, 1, size, file_) == size;
}

void CrdFile::ReopenStream()
{
    if (file_)
        std::fclose(file_);
    file_ = std::fopen(GetPathChars(), "rb+");
}

bool CrdFile::ReplaceFileWith(const std::vector<unsigned char>& content)
{
    const bool wasOpen = file_ != nullptr;
    if (file_)
        std::fflush(file_);
    const bool ok = Files::ReplaceFileContents(
        GetPathChars(), std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
    if (wasOpen)
        ReopenStream();
    return ok && (!wasOpen || file_ != nullptr);
}

// ---------------------------------------------------------------------------------------------
// Reading

int32_t CrdFile::ReadAlphaRecord(long offset, AlphaRecord& record)
{
    const long size = FileSize();
    if (size < 0)
        return CRD_READ_NOT_FOUND;
    const long end = size > kAlphaHeaderSize
                         ? kAlphaHeaderSize + (size - kAlphaHeaderSize) / kAlphaRecordSize * kAlphaRecordSize
                         : kAlphaHeaderSize;
    if (offset >= end)
        return CRD_READ_PAST_END;
    if (offset < kAlphaHeaderSize)
        return CRD_READ_BEFORE_START;
    unsigned char raw[kAlphaRecordSize];
    if (!ReadAt(offset, raw, sizeof raw))
        return CRD_READ_NOT_FOUND;
    record.north = GetDouble(raw);
    record.east = GetDouble(raw + 8);
    record.elevation = GetDouble(raw + 16);
    record.description = FieldText(raw + 24, 32);
    record.name = FieldText(raw + 56, 10);
    if (IsPointListText(record.name.c_str(), true) ||
        IsEmptyValues(record.description, record.east, record.north, record.elevation))
        return CRD_READ_EMPTY;
    return CRD_READ_OK;
}

int32_t CrdFile::ReadNumericRecord(int32_t number, double& east, double& north, double& elevation,
                                   std::string& description)
{
    const long highest = NumberOf(highestName_.GetNameChars());
    if (number > highest)
        return CRD_READ_PAST_END;
    if (number <= 0)
        return CRD_READ_BEFORE_START;
    unsigned char raw[kNumericRecordSize];
    if (!ReadAt(static_cast<long>(number) * kNumericRecordSize, raw, sizeof raw))
        return CRD_READ_NOT_FOUND;
    north = GetDouble(raw);
    east = GetDouble(raw + 8);
    elevation = GetDouble(raw + 16);
    description = Cut(FieldText(raw + 24, 32), descWidth_);
    return IsEmptyValues(description, east, north, elevation) ? CRD_READ_EMPTY : CRD_READ_OK;
}

long CrdFile::SearchSortedRecord(const std::string& name, long& insertAt)
{
    const long size = FileSize();
    const long count = size > kAlphaHeaderSize ? (size - kAlphaHeaderSize) / kAlphaRecordSize : 0;
    insertAt = kAlphaHeaderSize + count * kAlphaRecordSize;
    long lo = 0, hi = count;
    unsigned char raw[kAlphaRecordSize];
    while (lo < hi)
    {
        const long mid = lo + (hi - lo) / 2;
        const long offset = kAlphaHeaderSize + mid * kAlphaRecordSize;
        if (!ReadAt(offset, raw, sizeof raw))
            return -1;
        const int c = compare_names(Upper(FieldText(raw + 56, 10)).c_str(), name.c_str());
        if (c == 0)
        {
            insertAt = offset;
            return offset;
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    insertAt = kAlphaHeaderSize + lo * kAlphaRecordSize;
    return -1;
}

int32_t CrdFile::LookupPoint(std::string& name, double& east, double& north, double& elevation,
                             std::string& description, int32_t quiet)
{
    east = north = elevation = kMissingCrdValue;
    description.clear();
    name = Cut(name, nameWidth_);
    if (name.empty())
        return CRD_READ_NOT_FOUND;
    if (kind_ == 2)
    {
        DrawListNode* node = FindListedPoint(pointList_, name.c_str(), nullptr, false);
        if (!node)
            return CRD_READ_NOT_FOUND;
        if (IsEmptyValues(NodeText(node->description), node->east, node->north, node->elevation))
            return CRD_READ_EMPTY;
        east = node->east;
        north = node->north;
        elevation = node->elevation;
        description = Cut(NodeText(node->description), descWidth_);
        return CRD_READ_OK;
    }
    bool openedHere = false;
    if (!file_)
    {
        if (Open(quiet, 0, 0) != 0)
            return CRD_READ_NO_FILE;
        openedHere = true;
    }
    int32_t result = CRD_READ_NOT_FOUND;
    double e = 0, n = 0, z = 0;
    std::string d;
    if (kind_ == 0)
    {
        double value = 0;
        if (IsStringNumerical(name.c_str(), &value, 0) == 2)
        {
            const long number = NumberOf(name.c_str());
            result = number < 0 && number != -1 ? CRD_READ_BEFORE_START
                                                : ReadNumericRecord(static_cast<int32_t>(number), e, n, z, d);
            if (value <= 0)
                result = CRD_READ_BEFORE_START;
        }
    }
    else
    {
        name = Upper(Strip(name));
        long insertAt = 0;
        const long offset = name.empty() ? -1 : SearchSortedRecord(name, insertAt);
        if (offset >= 0)
        {
            AlphaRecord record;
            result = ReadAlphaRecord(offset, record);
            readCursor_ = offset;
            e = record.east;
            n = record.north;
            z = record.elevation;
            d = record.description;
        }
    }
    if (openedHere)
        Close();
    if (result == CRD_READ_OK)
    {
        east = e;
        north = n;
        elevation = z;
        description = Cut(d, descWidth_);
    }
    return result;
}

int32_t CrdFile::GetPoint(CrdPoint& point, int32_t quiet)
{
    readCursor_ = -1;
    std::string name = point.GetNameChars() ? point.GetNameChars() : "";
    double e, n, z;
    std::string description;
    const int32_t result = LookupPoint(name, e, n, z, description, quiet);
    if (result == CRD_READ_OK)
    {
        point.SetDescChars(description.c_str());
        point.SetCoordinates(e, n, z);
    }
    else
    {
        point.Reset(1, 0.0);
    }
    return result;
}

bool CrdFile::GetPointCoordinates(const PointId& id, double& east, double& north, double& elevation)
{
    return GetPointXYZ(id, east, north, elevation) == CRD_READ_OK;
}

int32_t CrdFile::GetPointXYZ(const PointId& id, double& east, double& north, double& elevation)
{
    readCursor_ = -1;
    std::string name = id.GetNameChars() ? id.GetNameChars() : "";
    std::string description;
    return LookupPoint(name, east, north, elevation, description, 0);
}

// ---------------------------------------------------------------------------------------------
// The point list

DrawListNode* CrdFile::MakeNode(const char* name, double east, double north, double elevation,
                                const char* description)
{
    auto* node = new (std::nothrow) DrawListNode;
    if (!node)
        return nullptr;
    node->east = east;
    node->north = north;
    node->elevation = elevation;
    node->name = HeapCopy(name ? name : "");
    node->description = HeapCopy(description ? description : "");
    node->fromFile = 1;
    return node;
}

void CrdFile::AppendNode(DrawListNode*& head, DrawListNode*& tail, DrawListNode* node)
{
    node->next = nullptr;
    if (tail)
        tail->next = node;
    else
        head = node;
    tail = node;
}

void CrdFile::ReleaseNode(DrawListNode* node)
{
    PointNodeReleaser* releaser = observer_ ? observer_->GetNodeReleaser() : nullptr;
    if (releaser)
        releaser->ReleaseNode(node);
    else
        FreeDrawListNode(node);
}

void CrdFile::FreePointList()
{
    scanCursor_ = nullptr;
    scanAtStart_ = false;
    while (pointList_)
    {
        DrawListNode* next = pointList_->next;
        FreeDrawListNode(pointList_);
        pointList_ = next;
    }
}

int32_t CrdFile::CountListedPoints() const
{
    int32_t count = 0;
    for (const DrawListNode* n = pointList_; n; n = n->next)
        ++count;
    return count;
}

DrawListNode* CrdFile::FindListedPoint(DrawListNode* first, const char* name, int32_t* count, bool after)
{
    int32_t passed = 0;
    for (DrawListNode* n = first; n; n = n->next)
    {
        ++passed;
        if (n->name && *n->name && compare_names(n->name, name) == 0)
        {
            if (count)
                *count = passed;
            return after ? n->next : n;
        }
    }
    if (count)
        *count = passed;
    return nullptr;
}

void CrdFile::RemoveListedPoint(const char* name, int32_t number)
{
    const std::string key = name ? std::string(name) : std::to_string(number);
    DrawListNode** link = &pointList_;
    while (*link)
    {
        DrawListNode* node = *link;
        if (node->name && stricmp(node->name, key.c_str()) == 0)
        {
            *link = node->next;
            node->next = nullptr;
            ReleaseNode(node);
            return;
        }
        link = &node->next;
    }
}

DrawListNode* CrdFile::InsertListedPoint(const char* name, double east, double north, double elevation,
                                         const char* description)
{
    if (!name || !*name)
        return nullptr;
    auto less = [this](const char* a, const char* b)
    {
        if (kind_ == 0)
            return std::atol(a) - std::atol(b);
        return static_cast<long>(compare_names(a, b));
    };
    DrawListNode** link = &pointList_;
    while (*link && less(NodeText((*link)->name), name) < 0)
        link = &(*link)->next;
    if (*link && less(NodeText((*link)->name), name) == 0)
    {
        DrawListNode* node = *link;
        node->east = east;
        node->north = north;
        node->elevation = elevation;
        std::free(node->description);
        node->description = HeapCopy(description ? description : "");
        return node;
    }
    DrawListNode* node = MakeNode(name, east, north, elevation, description);
    if (!node)
        return nullptr;
    node->next = *link;
    *link = node;
    return node;
}

void CrdFile::GetRangeText(String& out) const
{
    if (!pointList_)
    {
        out = L"";
        return;
    }
    std::string first = NodeText(pointList_->name);
    const char* highest = highestName_.GetNameChars() ? highestName_.GetNameChars() : "";
    if (first != highest)
        first += std::string("-") + highest;
    out = first.c_str();
}

void CrdFile::LoadPointList()
{
    if (Open(1, 1, 0) != 0)
        return;
    FreePointList();
    if (kind_ == 2)
    {
        if (tableVerified_ && rowCount_ >= 0)
        {
            LoadTable(false);
            ResetNextName(true);
        }
        return;
    }
    DrawListNode* tail = nullptr;
    auto add = [&](const std::string& name, double e, double n, double z, const std::string& d)
    {
        DrawListNode* node = MakeNode(name.c_str(), e, n, z, d.c_str());
        if (!node)
            return;
        AppendNode(pointList_, tail, node);
        if (observer_)
        {
            int32_t flag = 0;
            observer_->PointLoaded(node, node->description, &flag);
        }
    };
    if (kind_ == 0)
    {
        const long highest = NumberOf(highestName_.GetNameChars());
        for (long number = 1; number <= highest; ++number)
        {
            double e, n, z;
            std::string d;
            const int32_t r = ReadNumericRecord(static_cast<int32_t>(number), e, n, z, d);
            if (r == CRD_READ_OK)
                add(std::to_string(number), e, n, z, d);
            else if (r != CRD_READ_EMPTY)
                break;
        }
    }
    else
    {
        const std::string highest = highestName_.GetNameChars() ? highestName_.GetNameChars() : "";
        for (long offset = kAlphaHeaderSize;; offset += kAlphaRecordSize)
        {
            AlphaRecord record;
            const int32_t r = ReadAlphaRecord(offset, record);
            if (r == CRD_READ_OK)
                add(Upper(record.name), record.east, record.north, record.elevation, record.description);
            else if (r != CRD_READ_EMPTY)
                break;
            if (compare_names(record.name.c_str(), highest.c_str()) == 0)
                break;
        }
    }
    Close();
}

// ---------------------------------------------------------------------------------------------
// The SQLite form

void CrdFile::LogDatabaseError(const CppSQLite3Exception& e) const
{
    if (errorLogFolder_.empty())
        return;
    std::string file = errorLogFolder_;
    std::replace(file.begin(), file.end(), '\\', '/');
    if (file.back() != '/')
        file += '/';
    file += "rdberror.log";
    FILE* f = std::fopen(file.c_str(), "a");
    if (!f)
        return;
    if (e.errorMessage() && *e.errorMessage())
        std::fprintf(f, "Error:%ld(%s)\n", static_cast<long>(e.errorCode()), e.errorMessage());
    else
        std::fprintf(f, "SQLITE1:%ld\n", static_cast<long>(e.errorCode()));
    std::fclose(f);
}

bool CrdFile::OpenTable()
{
    try
    {
        if (!db_)
            db_ = std::make_unique<CppSQLite3DB>();
        if (!dbOpen_)
        {
            db_->open(GetPathChars());
            dbOpen_ = true;
        }
        tableVerified_ = false;
        if (db_->tableExists("Coordinates"))
        {
            CppSQLite3Query q = db_->execQuery("PRAGMA table_info(Coordinates);");
            int found = 0;
            for (; !q.eof() && found < 5; q.nextRow())
            {
                const std::string column = Upper(q.getStringField(1));
                if (column == "P" || column == "N" || column == "E" || column == "Z" || column == "D")
                    ++found;
            }
            q.finalize();
            if (found == 5)
            {
                tableVerified_ = true;
                rowCount_ = db_->execScalar("SELECT COUNT(*) FROM `Coordinates`;");
            }
        }
        else
        {
            char sql[256];
            std::snprintf(
                sql, sizeof sql,
                "CREATE TABLE `Coordinates` (`P` char(%d) CONSTRAINT `PointID` PRIMARY KEY, `N` double, "
                "`E` double, `Z` double, `D` char(%d));",
                255, 255);
            db_->execDML(sql);
            rowCount_ = 0;
            tableVerified_ = true;
        }
        return true;
    }
    catch (const CppSQLite3Exception& e)
    {
        LogDatabaseError(e);
        return false;
    }
}

void CrdFile::CountTableRows()
{
    if (!tableVerified_ || rowCount_ < 0 || !db_)
        return;
    const bool openedHere = !dbOpen_;
    try
    {
        if (openedHere)
        {
            db_->open(GetPathChars());
            dbOpen_ = true;
        }
        rowCount_ = db_->execScalar("SELECT COUNT(*) FROM `Coordinates`;");
    }
    catch (const CppSQLite3Exception& e)
    {
        LogDatabaseError(e);
    }
    if (openedHere)
        CloseDatabase();
}

void CrdFile::CloseDatabase()
{
    if (db_ && dbOpen_)
        db_->close();
    dbOpen_ = false;
    rowCount_ = -1;
    tableVerified_ = false;
}

bool CrdFile::LoadTable(bool skip)
{
    if (skip)
        return true;
    if (!db_ || !dbOpen_)
        return false;
    FreePointList();
    if (rowCount_ == 0)
        return true;
    std::vector<DrawListNode*> nodes;
    try
    {
        CppSQLite3Query q = db_->execQuery("SELECT `P`, `N`, `E`, `Z`, `D` FROM `Coordinates`;");
        for (; !q.eof(); q.nextRow())
        {
            const char* name = q.getStringField(0);
            if (!name || !*name)
                continue;
            DrawListNode* node = MakeNode(name, q.getFloatField(2), q.getFloatField(1), q.getFloatField(3),
                                          q.getStringField(4));
            if (!node)
                continue;
            nodes.push_back(node);
            if (observer_)
            {
                int32_t flag = 0;
                observer_->PointLoaded(node, node->description, &flag);
            }
        }
    }
    catch (const CppSQLite3Exception& e)
    {
        LogDatabaseError(e);
        for (DrawListNode* n : nodes)
            FreeDrawListNode(n);
        return false;
    }
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const DrawListNode* a, const DrawListNode* b)
                     { return compare_names(a->name, b->name) < 0; });
    DrawListNode* tail = nullptr;
    for (DrawListNode* n : nodes)
        AppendNode(pointList_, tail, n);
    highestName_.SetNameChars(tail ? tail->name : "0");
    return true;
}

bool CrdFile::WriteTableRow(const char* name, double east, double north, double elevation,
                            const char* description)
{
    if (!name || !*name)
        return false;
    if (!db_)
        db_ = std::make_unique<CppSQLite3DB>();
    bool openedHere = false;
    bool inserted = false;
    bool written = false;
    try
    {
        if (!dbOpen_)
        {
            db_->open(GetPathChars());
            dbOpen_ = true;
            openedHere = true;
        }
        bool exists = false;
        if (batch_ && batchIndex_ && !batchIndex_->empty())
            exists = batchIndex_->count(name) != 0;
        else
            exists = FindListedPoint(pointList_, name, nullptr, false) != nullptr;
        // Values are kept to the micrometre, as the stored text form of the table has always been.
        auto micro = [](double v)
        {
            char text[64];
            std::snprintf(text, sizeof text, "%.6f", v);
            return std::strtod(text, nullptr);
        };
        if (!batch_)
            db_->execDML("begin transaction;");
        int changed = 0;
        if (exists && !alwaysInsert_)
        {
            CppSQLite3Statement s = db_->compileStatement(
                "UPDATE `Coordinates` SET `N` = ?, `E` = ?, `Z` = ?, `D` = ? WHERE `P` = ?;");
            s.bind(1, micro(north));
            s.bind(2, micro(east));
            s.bind(3, micro(elevation));
            s.bind(4, description ? description : "");
            s.bind(5, name);
            changed = s.execDML();
        }
        if (changed == 0)
        {
            CppSQLite3Statement s = db_->compileStatement(
                "INSERT INTO `Coordinates` (`P`, `N`, `E`, `Z`, `D`) VALUES (?, ?, ?, ?, ?);");
            s.bind(1, name);
            s.bind(2, micro(north));
            s.bind(3, micro(east));
            s.bind(4, micro(elevation));
            s.bind(5, description ? description : "");
            try
            {
                changed = s.execDML();
                inserted = changed == 1;
            }
            catch (const CppSQLite3Exception& e)
            {
                // The row exists although the point list did not know it (a caller that keeps
                // no list): update it rather than lose the store.
                if (alwaysInsert_ || (e.errorCode() & 0xff) != 19 /* SQLITE_CONSTRAINT */)
                    throw;
                CppSQLite3Statement u = db_->compileStatement(
                    "UPDATE `Coordinates` SET `N` = ?, `E` = ?, `Z` = ?, `D` = ? WHERE `P` = ?;");
                u.bind(1, micro(north));
                u.bind(2, micro(east));
                u.bind(3, micro(elevation));
                u.bind(4, description ? description : "");
                u.bind(5, name);
                changed = u.execDML();
            }
        }
        if (!batch_)
            db_->execDML("commit transaction;");
        written = changed == 1;
    }
    catch (const CppSQLite3Exception& e)
    {
        LogDatabaseError(e);
        // Outside a batch the transaction is ours: leave none open, or every later store fails.
        if (!batch_ && dbOpen_ && !db_->IsAutoCommitOn())
        {
            try
            {
                db_->execDML("rollback transaction;");
            }
            catch (const CppSQLite3Exception& e2)
            {
                LogDatabaseError(e2);
            }
        }
        inserted = written = false;
    }
    if (inserted)
    {
        if (rowCount_ >= 0)
            ++rowCount_;
        // A second write of one name in the same batch becomes an update.
        if (batch_ && batchIndex_)
            batchIndex_->emplace(name, nullptr);
    }
    if (openedHere)
        CloseDatabase();
    return written;
}

int32_t CrdFile::DeleteTablePoints(const String& prefix, int32_t& deleted, const char* listText, int32_t size,
                                   int32_t noAllWords, const CrdStatusText& status)
{
    deleted = 0;
    if (rowCount_ == 0)
        return 1;
    if (!db_)
        db_ = std::make_unique<CppSQLite3DB>();
    bool openedHere = false;
    std::string text = Upper(Strip(Cut(listText ? listText : "", size > 0 ? size : 0)));
    // The all-points words apply only when the caller asked for them: a point may be named "A".
    const bool all = !noAllWords && IsAllPointsWord(text.c_str());
    std::vector<DrawListNode*> removed;
    DrawListNode* keptHead = nullptr;
    DrawListNode* keptTail = nullptr;
    try
    {
        if (!dbOpen_)
        {
            db_->open(GetPathChars());
            dbOpen_ = true;
            openedHere = true;
        }
        db_->execDML("begin transaction;");
        if (all)
        {
            db_->execDML("DELETE FROM `Coordinates`;");
            for (DrawListNode* n = pointList_; n; n = n->next)
                removed.push_back(n);
        }
        else
        {
            CppSQLite3Statement s = db_->compileStatement("DELETE FROM `Coordinates` WHERE `P` = ?;");
            for (DrawListNode* n = pointList_; n; n = n->next)
            {
                if (n->name && *n->name && IsNameInPointList(n->name, text.c_str(), -1, 1))
                {
                    s.bind(1, n->name);
                    s.execDML();
                    removed.push_back(n);
                }
            }
        }
        db_->execDML("commit transaction;");
    }
    catch (const CppSQLite3Exception& e)
    {
        LogDatabaseError(e);
        if (dbOpen_ && !db_->IsAutoCommitOn())
        {
            try
            {
                db_->execDML("rollback transaction;");
            }
            catch (const CppSQLite3Exception& e2)
            {
                LogDatabaseError(e2);
            }
        }
        if (openedHere)
            CloseDatabase();
        return 0;
    }
    // The table changed: now take the same points out of the list.
    std::vector<DrawListNode*> toRelease;
    size_t r = 0;
    for (DrawListNode* n = pointList_; n;)
    {
        DrawListNode* next = n->next;
        if (r < removed.size() && removed[r] == n)
        {
            ++r;
            n->next = nullptr;
            toRelease.push_back(n);
        }
        else
            AppendNode(keptHead, keptTail, n);
        n = next;
    }
    pointList_ = keptHead;
    for (DrawListNode* n : toRelease)
    {
        if (status)
            status(prefix + String(n->name));
        if (rowCount_ > 0)
            --rowCount_;
        ++deleted;
        if (nodeRemoved_)
            nodeRemoved_(n);
        else
            ReleaseNode(n);
    }
    if (all)
        rowCount_ = 0;
    highestName_.SetNameChars(keptTail ? keptTail->name : "0");
    if (openedHere)
        CloseDatabase();
    return 1;
}

void CrdFile::BeginBatch()
{
    if (kind_ == 1)
    {
        // Alphanumeric imports sort in memory and rewrite the file once when the batch ends.
        bool openedHere = false;
        if (EnsureOpen(openedHere) != 0)
            return;
        auto records = std::make_unique<std::vector<AlphaRecord>>();
        for (long offset = kAlphaHeaderSize;; offset += kAlphaRecordSize)
        {
            AlphaRecord record;
            const int32_t r = ReadAlphaRecord(offset, record);
            if (r == CRD_READ_OK)
                records->push_back(std::move(record));
            else if (r != CRD_READ_EMPTY)
                break;
        }
        alphaBatch_ = std::move(records);
        return;
    }
    if (kind_ != 2 || !db_ || !dbOpen_)
        return;
    batch_ = false;
    if (!batchIndex_)
        batchIndex_ = std::make_unique<std::map<std::string, DrawListNode*, NameLess>>();
    batchIndex_->clear();
    for (DrawListNode* n = pointList_; n; n = n->next)
        if (n->name && *n->name)
            batchIndex_->emplace(n->name, n);
    try
    {
        db_->execDML("begin transaction;");
        batch_ = true;
    }
    catch (const CppSQLite3Exception& e)
    {
        LogDatabaseError(e);
        batchIndex_.reset();
    }
}

void CrdFile::EndBatch()
{
    if (alphaBatch_)
    {
        FlushAlphaBatch();
        return;
    }
    if (!batchIndex_)
        return;
    batchIndex_.reset();
    batch_ = false;
    try
    {
        if (db_ && dbOpen_ && !db_->IsAutoCommitOn())
            db_->execDML("commit transaction;");
    }
    catch (const CppSQLite3Exception& e)
    {
        LogDatabaseError(e);
        try
        {
            db_->execDML("rollback transaction;");
        }
        catch (const CppSQLite3Exception&)
        {
        }
    }
}

void CrdFile::FlushAlphaBatch()
{
    std::unique_ptr<std::vector<AlphaRecord>> records = std::move(alphaBatch_);
    bool openedHere = false;
    if (!records || EnsureOpen(openedHere) != 0)
        return;
    std::vector<unsigned char> content(kAlphaHeaderSize);
    if (!ReadAt(0, content.data(), content.size()))
    {
        if (openedHere)
            Close();
        return;
    }
    content.reserve(kAlphaHeaderSize + records->size() * kAlphaRecordSize);
    for (const AlphaRecord& r : *records)
    {
        unsigned char raw[kAlphaRecordSize] = {};
        PutDouble(raw, r.north);
        PutDouble(raw + 8, r.east);
        PutDouble(raw + 16, r.elevation);
        PutText(raw + 24, 32, r.description);
        PutText(raw + 56, 10, r.name);
        content.insert(content.end(), raw, raw + kAlphaRecordSize);
    }
    if (!ReplaceFileWith(content))
        ErrorString(92, GetPathChars());
    if (openedHere)
        Close();
}

// ---------------------------------------------------------------------------------------------
// Storing

std::string CrdFile::NormaliseName(const char* text) const
{
    std::string name = Upper(Strip(Cut(text ? text : "", nameWidth_)));
    std::replace(name.begin(), name.end(), ',', '_');
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

void CrdFile::SetNextName(const char* text)
{
    if (kind_ == 0)
        nextName_.SetNameChars(Cut(text ? text : "", nameWidth_).c_str());
    else
        nextName_.SetNameChars(NormaliseName(text).c_str());
}

void CrdFile::UpdateLastStored(const char* description, double east, double north, double elevation)
{
    previousLastStored_ = lastStored_;
    lastStored_.SetNameChars(nextName_.GetNameChars());
    lastStored_.SetDescChars(description);
    lastStored_.SetCoordinates(east, north, elevation);
}

int32_t CrdFile::ZeroFillRecords(int32_t from, int32_t to)
{
    if (!file_)
        return -1;
    if (to <= from)
        return 1;
    const long long bytes = static_cast<long long>(to - from) * kNumericRecordSize;
    const bool busy = bytes >= 560 && observer_;
    if (busy)
        observer_->SetBusy(true);
    int32_t result = 1;
    std::vector<unsigned char> zeros(
        static_cast<size_t>(std::min<long long>(bytes, 65535 / kNumericRecordSize * kNumericRecordSize)));
    if (std::fseek(file_, static_cast<long>(from) * kNumericRecordSize, SEEK_SET) != 0)
        result = 0;
    for (long long left = bytes; result == 1 && left > 0;)
    {
        const size_t chunk =
            static_cast<size_t>(std::min<long long>(left, static_cast<long long>(zeros.size())));
        if (std::fwrite(zeros.data(), 1, chunk, file_) != chunk)
            result = 0;
        left -= static_cast<long long>(chunk);
    }
    if (busy)
        observer_->SetBusy(false);
    return result;
}

std::string CrdFile::AdvanceToFreeName(const std::string& start, long* insertAt)
{
    if (insertAt)
        *insertAt = 0;
    std::string name = start;
    if (kind_ == 0)
    {
        const long highest = NumberOf(highestName_.GetNameChars());
        for (int guard = 0; guard < 10000000; ++guard)
        {
            const long number = NumberOf(name.c_str());
            double e, n, z;
            std::string d;
            if (number > highest ||
                ReadNumericRecord(static_cast<int32_t>(number), e, n, z, d) != CRD_READ_OK)
                break;
            const std::string stepped = IncrementNameText(name, increment_, 0, nameWidth_);
            if (stepped == name)
                break;
            name = stepped;
        }
        return name;
    }
    const char* highest = highestName_.GetNameChars() ? highestName_.GetNameChars() : "0";
    for (int guard = 0; guard < 10000000; ++guard)
    {
        if (compare_names(name.c_str(), highest) > 0)
            return name;
        bool taken = false;
        if (kind_ == 1)
        {
            long at = 0;
            const long offset = SearchSortedRecord(name, at);
            AlphaRecord record;
            taken = offset >= 0 && ReadAlphaRecord(offset, record) == CRD_READ_OK;
            if (!taken && insertAt)
                *insertAt = offset >= 0 ? -offset : at;
        }
        else
        {
            taken = FindListedPoint(pointList_, name.c_str(), nullptr, false) != nullptr;
        }
        if (!taken)
            return name;
        const std::string stepped = IncrementNameText(name, increment_, kind_, nameWidth_);
        if (stepped == name)
            return name;
        name = stepped;
    }
    return name;
}

int32_t CrdFile::ResolveNameConflict(int32_t storeMode, PointNameConflictResolver* resolver, double* enz,
                                     int32_t& keep, long& position)
{
    (void)enz; // the resolver was given the same three values when it was created
    std::string name = Cut(nextName_.GetNameChars() ? nextName_.GetNameChars() : "", nameWidth_);
    if (kind_ != 0)
        name = Upper(name);
    const long fileEnd = kind_ == 1 ? [this] {
        const long size = FileSize();
        return size > kAlphaHeaderSize
                   ? kAlphaHeaderSize + (size - kAlphaHeaderSize) / kAlphaRecordSize * kAlphaRecordSize
                   : static_cast<long>(kAlphaHeaderSize);
    }()
                                    : 0;
    // Locates a name: true when it is free; position gets where an alphanumeric record goes.
    auto locate = [&](const std::string& n, long& pos)
    {
        if (kind_ == 0)
        {
            const long number = NumberOf(n.c_str());
            double e, no, z;
            std::string d;
            return number > NumberOf(highestName_.GetNameChars()) ||
                   ReadNumericRecord(static_cast<int32_t>(number), e, no, z, d) != CRD_READ_OK;
        }
        if (kind_ == 2)
        {
            // During an import the batch index answers at once; written names map to no node.
            if (batch_ && batchIndex_)
            {
                const auto it = batchIndex_->find(n);
                if (it == batchIndex_->end())
                    return true;
                const DrawListNode* found = it->second;
                return found && IsEmptyValues(NodeText(found->description), found->east, found->north,
                                              found->elevation);
            }
            DrawListNode* node = FindListedPoint(pointList_, n.c_str(), nullptr, false);
            return !node ||
                   IsEmptyValues(NodeText(node->description), node->east, node->north, node->elevation);
        }
        const char* highest = highestName_.GetNameChars() ? highestName_.GetNameChars() : "0";
        if (fileEnd <= kAlphaHeaderSize || IsEmpty() || compare_names(n.c_str(), highest) > 0)
        {
            pos = fileEnd;
            return true;
        }
        long at = 0;
        const long offset = SearchSortedRecord(n, at);
        if (offset < 0)
        {
            pos = at;
            return true;
        }
        pos = -offset;
        AlphaRecord record;
        return ReadAlphaRecord(offset, record) != CRD_READ_OK;
    };
    for (int round = 0; round < 100; ++round)
    {
        const bool free = locate(name, position);
        if (free || storeMode == CRD_STORE_OVERWRITE)
        {
            nextName_.SetNameChars(name.c_str());
            return 1;
        }
        std::string suggestion = AdvanceToFreeName(name, nullptr);
        if (storeMode == CRD_STORE_NEXT_FREE || (!resolver && kind_ != 0))
        {
            locate(suggestion, position);
            nextName_.SetNameChars(suggestion.c_str());
            return 1;
        }
        if (!resolver)
        {
            nextName_.SetNameChars(name.c_str());
            return 1;
        }
        char answer[256] = {};
        std::snprintf(answer, sizeof answer, "%s", suggestion.c_str());
        double existing[3] = {kMissingCrdValue, kMissingCrdValue, kMissingCrdValue};
        std::string lookupName = name, d;
        LookupPoint(lookupName, existing[0], existing[1], existing[2], d, 1);
        if (resolver->Resolve(storeMode, name.c_str(), suggestion.c_str(), answer,
                              pendingDescription_.c_str(), existing) != 0)
            return -2;
        if (keep)
            return 1;
        if (stricmp(answer, name.c_str()) == 0)
        {
            nextName_.SetNameChars(name.c_str());
            return 1;
        }
        std::string chosen = kind_ == 0 ? Strip(Cut(answer, nameWidth_)) : NormaliseName(answer);
        if (chosen.empty())
            return 0;
        if (kind_ == 0)
        {
            const long number = NumberOf(chosen.c_str());
            const long highest = NumberOf(highestName_.GetNameChars());
            if (number < 1 || number > kMaxNumericName)
            {
                nextName_.SetNameChars(std::to_string(highest + 1).c_str());
                return 1;
            }
            name = std::to_string(number);
            continue;
        }
        name = chosen;
    }
    return -2;
}

int32_t CrdFile::PrepareWrite(int32_t storeMode, int32_t ask, double* enz, int32_t& keep, long& position,
                              long& fileEnd)
{
    const char* next = nextName_.GetNameChars() ? nextName_.GetNameChars() : "";
    const bool invalid = kind_ == 0 ? NumberOf(next) < 1 : Strip(next).empty();
    if (invalid)
    {
        if (observer_)
            observer_->ReportInvalidNextName();
        PointId stepped;
        stepped.SetNameChars(highestName_.GetNameChars() ? highestName_.GetNameChars() : "0");
        IncrementPointName(stepped, increment_);
        nextName_ = stepped;
        previousNextName_ = stepped;
        return -2;
    }
    if (kind_ == 1)
    {
        const long size = FileSize();
        fileEnd = size > kAlphaHeaderSize
                      ? kAlphaHeaderSize + (size - kAlphaHeaderSize) / kAlphaRecordSize * kAlphaRecordSize
                      : static_cast<long>(kAlphaHeaderSize);
    }
    if (kind_ == 0)
    {
        const long number = NumberOf(next);
        const long highest = NumberOf(highestName_.GetNameChars());
        const long size = FileSize();
        const long top = std::max(highest, size / kNumericRecordSize - 1);
        if (number > kMaxNumericName || number - top > kMaxNumericGap)
        {
            ErrorString(kErrNumericGap, L"CrdFile::WritePoint: point number too far beyond the last point");
            return 0;
        }
        if (number > highest + 1)
            return ZeroFillRecords(static_cast<int32_t>(highest + 1), static_cast<int32_t>(number)) == 1 ? 1
                                                                                                         : 0;
        if (storeMode == CRD_STORE_OVERWRITE)
            return 1;
    }
    PointNameConflictResolver* resolver =
        ask && observer_ ? observer_->CreateConflictResolver(enz, &keep, 0) : nullptr;
    const int32_t r = ResolveNameConflict(storeMode, resolver, enz, keep, position);
    if (r == 0)
        return 0;
    return r == 1 ? 1 : -2;
}

bool CrdFile::WriteAlphaRecord(long position, long fileEnd, const AlphaRecord& record)
{
    unsigned char raw[kAlphaRecordSize] = {};
    PutDouble(raw, record.north);
    PutDouble(raw + 8, record.east);
    PutDouble(raw + 16, record.elevation);
    PutText(raw + 24, 32, Cut(record.description, 31));
    PutText(raw + 56, 10, Cut(record.name, 9));
    if (position == kNoPosition)
        return false;
    if (position < 0 && -position < kAlphaHeaderSize)
        return false;
    if (position < 0)
        return WriteAt(-position, raw, sizeof raw) && std::fflush(file_) == 0;
    if (position == fileEnd)
        return WriteAt(fileEnd, raw, sizeof raw) && std::fflush(file_) == 0;
    if (position < kAlphaHeaderSize || position > fileEnd)
        return false;
    // An insert inside the file moves every later record: write the whole file anew.
    std::vector<unsigned char> content(static_cast<size_t>(fileEnd));
    if (!ReadAt(0, content.data(), content.size()))
        return false;
    content.insert(content.begin() + position, raw, raw + kAlphaRecordSize);
    return ReplaceFileWith(content);
}

int32_t CrdFile::WritePoint(double east, double north, double elevation, const char* description,
                            int32_t storeMode, int32_t ask)
{
    bool openedHere = false;
    if (EnsureOpen(openedHere) != 0)
        return -1;
    const std::string desc = Cut(description ? description : "", descWidth_);
    pendingDescription_ = desc;
    double enz[3] = {east, north, elevation};
    int32_t keep = 0;
    long position = kNoPosition;
    long fileEnd = -1;
    auto finish = [&](int32_t result)
    {
        if (openedHere)
            Close();
        return result;
    };
    if (alphaBatch_)
        return finish(WriteBatchedAlpha(enz, desc, storeMode));
    const int32_t prepared = PrepareWrite(storeMode, ask, enz, keep, position, fileEnd);
    if (prepared != 1)
        return finish(prepared);
    if (keep)
    {
        UpdateLastStored(desc.c_str(), enz[0], enz[1], enz[2]);
        return finish(2);
    }
    if (kind_ == 1 || kind_ == 2)
    {
        const std::string name = NormaliseName(nextName_.GetNameChars());
        if (name.empty())
            return finish(0);
        nextName_.SetNameChars(name.c_str());
        if (kind_ == 1)
        {
            AlphaRecord record;
            record.north = enz[1];
            record.east = enz[0];
            record.elevation = enz[2];
            record.description = desc;
            record.name = name;
            if (position == kNoPosition || fileEnd < 0)
                return finish(0);
            if (!WriteAlphaRecord(position, fileEnd, record))
                return finish(0);
        }
        else if (!WriteTableRow(name.c_str(), enz[0], enz[1], enz[2], desc.c_str()))
            return finish(0);
        if (IsEmpty() || compare_names(name.c_str(), highestName_.GetNameChars()) > 0)
            highestName_.SetNameChars(name.c_str());
    }
    else
    {
        const long number = NumberOf(nextName_.GetNameChars());
        if (number < 1 || number > kMaxNumericName)
            return finish(0);
        const long highest = NumberOf(highestName_.GetNameChars());
        const long records = FileSize() / kNumericRecordSize;
        const long top = std::max(highest, records - 1);
        unsigned char raw[kNumericRecordSize] = {};
        PutDouble(raw, enz[1]);
        PutDouble(raw + 8, enz[0]);
        PutDouble(raw + 16, enz[2]);
        PutText(raw + 24, 32, Cut(desc, 31));
        if (number > top)
        {
            unsigned char header[kNumericRecordSize];
            if (!ReadAt(0, header, sizeof header))
                return finish(0);
            PutDouble(header, static_cast<double>(number));
            if (!WriteAt(0, header, sizeof header))
                return finish(0);
            if (ZeroFillRecords(static_cast<int32_t>(top + 1), static_cast<int32_t>(number)) != 1)
                return finish(0);
        }
        else if (number > highest)
        {
            // The record lies inside a file longer than its highest number: raise the header.
            unsigned char header[kNumericRecordSize];
            if (!ReadAt(0, header, sizeof header))
                return finish(0);
            PutDouble(header, static_cast<double>(number));
            if (!WriteAt(0, header, sizeof header))
                return finish(0);
        }
        if (!WriteAt(number * kNumericRecordSize, raw, sizeof raw) || std::fflush(file_) != 0)
            return finish(0);
        if (number > highest)
            highestName_.SetNameChars(std::to_string(number).c_str());
    }
    UpdateLastStored(desc.c_str(), enz[0], enz[1], enz[2]);
    return finish(1);
}

int32_t CrdFile::WriteBatchedAlpha(const double* enz, const std::string& desc, int32_t storeMode)
{
    const std::string name = NormaliseName(nextName_.GetNameChars());
    if (name.empty())
        return 0;
    AlphaRecord record;
    record.north = enz[1];
    record.east = enz[0];
    record.elevation = enz[2];
    record.description = desc;
    record.name = name;
    auto& records = *alphaBatch_;
    auto it = std::lower_bound(records.begin(), records.end(), name,
                               [](const AlphaRecord& r, const std::string& n)
                               { return compare_names(r.name.c_str(), n.c_str()) < 0; });
    if (it != records.end() && compare_names(it->name.c_str(), name.c_str()) == 0)
    {
        if (storeMode != CRD_STORE_OVERWRITE)
            return 0;
        *it = std::move(record);
    }
    else
        records.insert(it, std::move(record));
    nextName_.SetNameChars(name.c_str());
    highestName_.SetNameChars(records.back().name.c_str());
    UpdateLastStored(desc.c_str(), enz[0], enz[1], enz[2]);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Deleting

int32_t CrdFile::DeletePoints(const char* listText, int32_t size, int32_t noAllWords, const String& prefix,
                              const CrdStatusText& status)
{
    if (kind_ == 2 || (kind_ == -1 && Upper(GetPathChars()).find(".CRDB") != std::string::npos))
    {
        bool openedHere = false;
        if (EnsureOpen(openedHere) != 0)
            return 0;
        int32_t deleted = 0;
        DeleteTablePoints(prefix, deleted, listText, size, noAllWords, status);
        return deleted;
    }
    bool openedHere = false;
    if (EnsureOpen(openedHere) != 0)
        return 0;
    int32_t deleted = 0;
    const std::string text = Cut(listText ? listText : "", size > 0 ? size : 0);
    if (kind_ == 1)
    {
        const long size = FileSize();
        const long count = size > kAlphaHeaderSize ? (size - kAlphaHeaderSize) / kAlphaRecordSize : 0;
        std::vector<unsigned char> content(static_cast<size_t>(kAlphaHeaderSize + count * kAlphaRecordSize));
        if (!ReadAt(0, content.data(), content.size()))
        {
            if (openedHere)
                Close();
            return 0;
        }
        std::vector<unsigned char> kept(content.begin(), content.begin() + kAlphaHeaderSize);
        std::vector<std::string> removed;
        std::string lastKept = "0";
        for (long i = 0; i < count; ++i)
        {
            const unsigned char* raw = content.data() + kAlphaHeaderSize + i * kAlphaRecordSize;
            const std::string name = FieldText(raw + 56, 10);
            if (IsNameInPointList(name.c_str(), text.c_str(), -1, noAllWords))
            {
                removed.push_back(name);
                continue;
            }
            kept.insert(kept.end(), raw, raw + kAlphaRecordSize);
            if (!Strip(name).empty())
                lastKept = Upper(Strip(name));
        }
        if (!removed.empty())
        {
            if (!ReplaceFileWith(kept))
            {
                ErrorString(92, GetPathChars());
                if (openedHere)
                    Close();
                return 0;
            }
            for (const std::string& name : removed)
            {
                if (status)
                    status(prefix + String(name.c_str()));
                RemoveListedPoint(name.c_str(), 0);
                if (!Strip(name).empty())
                    ++deleted;
            }
            highestName_.SetNameChars(lastKept.c_str());
        }
        if (openedHere)
            Close();
        return deleted;
    }
    const long records = FileSize() / kNumericRecordSize;
    long lastKept = 0;
    const unsigned char empty[kNumericRecordSize] = {};
    const long highest = NumberOf(highestName_.GetNameChars());
    for (long number = 1; number < records; ++number)
    {
        unsigned char raw[kNumericRecordSize];
        if (!ReadAt(number * kNumericRecordSize, raw, sizeof raw))
            break;
        const bool holds = number <= highest && !IsEmptyValues(FieldText(raw + 24, 32), GetDouble(raw + 8),
                                                               GetDouble(raw), GetDouble(raw + 16));
        const std::string name = std::to_string(number);
        if (IsNameInPointList(name.c_str(), text.c_str(), -1, noAllWords))
        {
            if (status)
                status(prefix + String(name.c_str()));
            if (holds)
                ++deleted;
            WriteAt(number * kNumericRecordSize, empty, sizeof empty);
            RemoveListedPoint(nullptr, static_cast<int32_t>(number));
        }
        else if (holds)
            lastKept = number;
    }
    highestName_.SetNameChars(std::to_string(lastKept).c_str());
    CompactNumeric();
    if (openedHere)
        Close();
    return deleted;
}

void CrdFile::CompactNumeric()
{
    if (kind_ != 0)
        return;
    bool openedHere = false;
    if (EnsureOpen(openedHere) != 0)
        return;
    const long highest = NumberOf(highestName_.GetNameChars());
    unsigned char header[kNumericRecordSize];
    if (ReadAt(0, header, sizeof header))
    {
        PutDouble(header, static_cast<double>(highest));
        WriteAt(0, header, sizeof header);
        std::fflush(file_);
    }
    const long keep = (highest + 1) * kNumericRecordSize;
    if (FileSize() > keep && ftruncate(fileno(file_), keep) != 0)
        ErrorString(92, GetPathChars());
    if (openedHere)
        Close();
}

// ---------------------------------------------------------------------------------------------
// Names and point-list texts

std::string CrdFile::IncrementNameText(const std::string& given, int32_t step, int32_t kind, int32_t width)
{
    if (kind == 0)
    {
        const long v = NumberOf(given.c_str());
        if (v < 0)
            return given;
        if (v == kMaxNumericName && step > 0)
            return given;
        long nv = std::labs(v + step);
        if (nv == 0)
            nv = v;
        return std::to_string(std::min<long>(nv, kMaxNumericName));
    }
    if (given == "999999999" && step > 0)
        return given;
    const std::string name = Cut(given, width);
    const size_t firstDigit = name.find_first_of("0123456789");
    if (firstDigit == std::string::npos)
    {
        if (name.size() < static_cast<size_t>(width))
            return Cut(name + (step < 2 ? std::string("1") : std::to_string(step)), width);
        std::string out = name;
        size_t i = out.size();
        while (i > 1 && out[i - 1] == 'Z')
            --i;
        i = i == 0 ? 0 : i - 1;
        out[i] = static_cast<char>(out[i] + 1);
        return out;
    }
    const std::string prefix = name.substr(0, firstDigit);
    size_t runEnd = name.find_first_not_of("0123456789", firstDigit);
    if (runEnd == std::string::npos)
        runEnd = name.size();
    const std::string run = name.substr(firstDigit, runEnd - firstDigit);
    std::string suffix = name.substr(runEnd);
    const size_t zeros =
        run.find_first_not_of('0') == std::string::npos ? run.size() - 1 : run.find_first_not_of('0');
    const bool asText = run.size() - zeros > 9;
    long number = asText ? 0 : std::atol(run.c_str());
    std::string numberText;
    if (suffix.find_first_of("0123456789") != std::string::npos)
    {
        const std::string stepped = IncrementNameText(suffix, step, kind, 255);
        std::string out = prefix + run + stepped;
        if (out.size() > static_cast<size_t>(width))
        {
            for (size_t i = std::min(out.size(), static_cast<size_t>(width)); i-- > 0;)
                if (!std::isdigit(static_cast<unsigned char>(out[i])))
                {
                    out.erase(i, 1);
                    break;
                }
            out = Cut(out, width);
        }
        return out == "0" ? given : out;
    }
    if (suffix.empty() || !prefix.empty())
    {
        if (asText)
            numberText = AddToDigitText(run, step);
        else
            number += step;
    }
    else
    {
        const bool forward = step > 0;
        for (long k = 0; k < std::labs(step); ++k)
        {
            bool changed = false;
            for (size_t i = suffix.size(); i-- > 0;)
            {
                char& c = suffix[i];
                if (!std::isalpha(static_cast<unsigned char>(c)))
                    continue;
                if (forward && c != 'Z' && c != 'z')
                {
                    ++c;
                    changed = true;
                    break;
                }
                if (!forward && c != 'A' && c != 'a')
                {
                    --c;
                    changed = true;
                    break;
                }
            }
            if (!changed)
            {
                for (char& c : suffix)
                {
                    if (!std::isalpha(static_cast<unsigned char>(c)))
                        continue;
                    const bool lower = std::islower(static_cast<unsigned char>(c));
                    c = forward ? (lower ? 'a' : 'A') : (lower ? 'z' : 'Z');
                }
                if (asText)
                    numberText = AddToDigitText(numberText.empty() ? run : numberText, forward ? 1 : -1);
                else
                    number += forward ? 1 : -1;
            }
        }
    }
    if (numberText.empty())
    {
        if (asText)
            numberText = run;
        else if (number < 0)
            numberText = std::to_string(-number);
        else
        {
            numberText = std::to_string(number);
            if (zeros > 0 && numberText.size() < run.size())
                numberText.insert(0, run.size() - numberText.size(), '0');
        }
    }
    const std::string out = Cut(prefix + numberText + suffix, width);
    return out == "0" ? given : out;
}

void CrdFile::IncrementPointName(PointId& id, int32_t step, int32_t kind) const
{
    const char* name = id.GetNameChars();
    if (!name || !*name)
        return;
    id.SetNameChars(IncrementNameText(name, step, kind < 0 ? kind_ : kind, nameWidth_).c_str());
}

void CrdFile::SetIncrement(int32_t value)
{
    increment_ = (value >= -100 && value <= -1) || (value >= 1 && value <= 100) ? value : 1;
}

void CrdFile::FindNextFreeName(bool force)
{
    const int32_t step = increment_ == 0 && !force ? 1 : increment_;
    int guard = 0;
    do
    {
        IncrementPointName(nextName_, step);
    } while (IsReservedName(nextName_) && ++guard < 100000);
    previousNextName_ = nextName_;
}

void CrdFile::StepNextName()
{
    if (previousNextName_.NameEquals(&nextName_))
        IncrementPointName(previousNextName_, increment_);
    IncrementPointName(nextName_, increment_);
}

void CrdFile::SyncNextName()
{
    if (!previousNextName_.NameEquals(&lastStored_))
        nextName_ = previousNextName_;
    else
    {
        IncrementPointName(nextName_, increment_);
        previousNextName_ = nextName_;
    }
}

void CrdFile::ResetNextName(bool afterLoad)
{
    if (afterLoad)
    {
        nextName_.SetNameChars(highestName_.GetNameChars() ? highestName_.GetNameChars() : "0");
        FindNextFreeName(false);
    }
    else if (kind_ != 2)
    {
        highestName_.SetNameChars("0");
        nextName_.SetNameChars("0");
    }
}

bool CrdFile::IsReservedName(const PointId& id) const
{
    const char* name = id.GetNameChars();
    if (!name)
        return false;
    return std::any_of(reservedNames_.begin(), reservedNames_.end(),
                       [name](const std::string& r) { return stricmp(r.c_str(), name) == 0; });
}

void CrdFile::AddReservedName(const char* name)
{
    if (name && *name)
        reservedNames_.emplace_back(name);
}

void CrdFile::ClearReservedNames()
{
    reservedNames_.clear();
}

bool CrdFile::IsAllPointsWord(const char* text) const
{
    return text && IsAllPointsText(String(text), allPointsIds_[0], allPointsIds_[1]);
}

int32_t CrdFile::SplitListToken(std::string& token, std::string& text, int32_t width)
{
    const size_t limit = std::min(text.size(), static_cast<size_t>(std::max(width, 1)) + 1);
    for (size_t i = 1; i < limit; ++i)
    {
        if (text[i] == '-' || text[i] == ',')
        {
            const int32_t result = text[i] == '-' ? 1 : 2;
            token = text.substr(0, i);
            text.erase(0, i + 1);
            return result;
        }
    }
    token = Cut(text, width);
    text.clear();
    return 0;
}

int32_t CrdFile::IsNameInPointList(const char* name, const char* listText, int32_t size,
                                   int32_t noAllWords) const
{
    if (!name || !listText)
        return 0;
    std::string text = Upper(size > 0 ? Cut(listText, size) : std::string(listText));
    if (!noAllWords && IsAllPointsWord(Strip(text).c_str()))
        return 1;
    text = Strip(text);
    while (!text.empty())
    {
        std::string token;
        int32_t sep = SplitListToken(token, text, nameWidth_);
        token = Strip(token);
        if (sep == 1)
        {
            std::string other;
            sep = SplitListToken(other, text, nameWidth_);
            other = Strip(other);
            const int a = compare_names(name, token.c_str());
            const int b = compare_names(name, other.c_str());
            if ((a >= 0 && b <= 0) || (a <= 0 && b >= 0))
                return 1;
            // "1-5-9": a range runs on to its next end.
            while (sep == 1 && !text.empty())
            {
                std::string further;
                sep = SplitListToken(further, text, nameWidth_);
            }
            continue;
        }
        if (!token.empty() && compare_names(token.c_str(), name) == 0)
            return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Scanning, stepping through stored points and taking points from list texts

std::vector<std::string> CrdFile::ListStoredNames()
{
    std::vector<std::string> names;
    if (kind_ == 2)
    {
        for (DrawListNode* n = pointList_; n; n = n->next)
            if (n->name && *n->name)
                names.emplace_back(n->name);
        return names;
    }
    if (kind_ != 1)
        return names;
    bool openedHere = false;
    if (EnsureOpen(openedHere) != 0)
        return names;
    for (long offset = kAlphaHeaderSize;; offset += kAlphaRecordSize)
    {
        AlphaRecord record;
        const int32_t r = ReadAlphaRecord(offset, record);
        if (r == CRD_READ_OK)
            names.push_back(Upper(Strip(record.name)));
        else if (r != CRD_READ_EMPTY)
            break;
    }
    if (openedHere)
        Close();
    return names;
}

bool CrdFile::NumberHoldsPoint(long number)
{
    double e, n, z;
    std::string d;
    return ReadNumericRecord(static_cast<int32_t>(number), e, n, z, d) == CRD_READ_OK;
}

void CrdFile::BeginScan(long& position)
{
    if (kind_ == -1)
    {
        Open(1, 1, 0);
        if (kind_ != 2)
            Close();
    }
    if (kind_ == 2)
    {
        scanCursor_ = pointList_;
        scanAtStart_ = true;
        position = 0;
    }
    else
        position = kind_ == 1 ? kAlphaHeaderSize - kAlphaRecordSize : 0;
}

int32_t CrdFile::GetPointAt(long offset, CrdPoint& point)
{
    std::string name, description;
    double e, n, z;
    const int32_t r = ReadRecord(offset, name, e, n, z, description);
    if (r == CRD_READ_OK)
    {
        point.SetNameChars(name.c_str());
        point.SetDescChars(description.c_str());
        point.SetCoordinates(e, n, z);
    }
    else
        point.Reset(1, 0.0);
    return r;
}

int32_t CrdFile::ReadRecord(long offset, std::string& name, double& east, double& north, double& elevation,
                            std::string& description)
{
    east = north = elevation = kMissingCrdValue;
    description.clear();
    if (kind_ == 2)
    {
        if (offset == -1)
            return LookupPoint(name, east, north, elevation, description, 1);
        if (!scanCursor_)
            return CRD_READ_PAST_END;
        name = Cut(NodeText(scanCursor_->name), 255);
        description = Cut(NodeText(scanCursor_->description), 255);
        east = scanCursor_->east;
        north = scanCursor_->north;
        elevation = scanCursor_->elevation;
        return IsEmptyValues(description, east, north, elevation) ? CRD_READ_EMPTY : CRD_READ_OK;
    }
    if (kind_ == 1 && offset != -1)
    {
        if (!file_)
            return CRD_READ_NO_FILE;
        AlphaRecord record;
        const int32_t r = ReadAlphaRecord(offset, record);
        if (r == CRD_READ_OK)
        {
            name = Upper(Strip(record.name));
            east = record.east;
            north = record.north;
            elevation = record.elevation;
            description = record.description;
        }
        return r;
    }
    return LookupPoint(name, east, north, elevation, description, 1);
}

int32_t CrdFile::ReadNextPoint(CrdPoint& point, long& position, int32_t step)
{
    if (kind_ == 1)
    {
        position += kAlphaRecordSize;
        readCursor_ = position;
        return GetPointAt(position, point);
    }
    if (kind_ == 2)
    {
        if (scanAtStart_)
            scanAtStart_ = false;
        else if (scanCursor_)
            scanCursor_ = scanCursor_->next;
        position = 0;
        return GetPointAt(0, point);
    }
    const char* current = point.GetNameChars();
    const std::string stepped = IncrementNameText(current && *current ? current : "0", step, 0, nameWidth_);
    if (NumberOf(stepped.c_str()) <= NumberOf(current && *current ? current : "0"))
        return CRD_READ_PAST_END;
    point.SetNameChars(stepped.c_str());
    readCursor_ = position;
    std::string name = stepped, description;
    double e, n, z;
    const int32_t r = ReadRecord(-1, name, e, n, z, description);
    if (r == CRD_READ_OK)
    {
        point.SetDescChars(description.c_str());
        point.SetCoordinates(e, n, z);
    }
    else
        point.Reset(1, 0.0);
    return r;
}

bool CrdFile::StepToStoredPoint(PointId& id, bool& wrapped, bool forward)
{
    wrapped = false;
    const std::string given = id.GetNameChars() ? id.GetNameChars() : "";
    if (kind_ == 0)
    {
        bool openedHere = false;
        if (EnsureOpen(openedHere) != 0)
            return false;
        const long highest = NumberOf(highestName_.GetNameChars());
        long number = NumberOf(given.c_str());
        long chosen = 0;
        if (highest > 0)
        {
            long start = 0;
            if (number < 1 || number > highest)
            {
                wrapped = true;
                start = forward ? 1 : highest;
            }
            else
                start = forward ? (number == highest ? 1 : number + 1) : (number == 1 ? highest : number - 1);
            for (long k = 0, n = start; k < highest; ++k)
            {
                if (NumberHoldsPoint(n))
                {
                    chosen = n;
                    break;
                }
                n = forward ? (n >= highest ? 1 : n + 1) : (n <= 1 ? highest : n - 1);
            }
        }
        if (openedHere)
            Close();
        if (chosen == 0)
            return false;
        id.SetNameChars(std::to_string(chosen).c_str());
        return true;
    }
    const std::vector<std::string> names = ListStoredNames();
    if (names.empty())
        return false;
    const std::string name = Upper(Strip(given));
    const auto lower = std::lower_bound(names.begin(), names.end(), name, NameLess());
    const bool found = lower != names.end() && compare_names(lower->c_str(), name.c_str()) == 0;
    size_t index = 0;
    if (forward)
    {
        const auto above = std::upper_bound(names.begin(), names.end(), name, NameLess());
        if (above == names.end())
        {
            wrapped = found;
            index = 0;
        }
        else
            index = static_cast<size_t>(above - names.begin());
    }
    else
    {
        if (lower == names.begin())
        {
            wrapped = found;
            index = names.size() - 1;
        }
        else
            index = static_cast<size_t>(lower - names.begin()) - 1;
    }
    id.SetNameChars(names[index].c_str());
    return true;
}

bool CrdFile::GetPreviousPoint(PointId& id, bool& wrapped)
{
    return StepToStoredPoint(id, wrapped, false);
}

bool CrdFile::GetNextPoint(PointId& id, bool& wrapped)
{
    return StepToStoredPoint(id, wrapped, true);
}

void CrdFile::TakeFirstOfList(std::string& first, std::string& text, bool allWords)
{
    first.clear();
    bool openedHere = false;
    if ((kind_ == 2 && !pointList_) || (kind_ != 2 && EnsureOpen(openedHere) != 0))
    {
        text.clear();
        return;
    }
    text = Upper(Strip(text));
    auto done = [&]
    {
        if (openedHere)
            Close();
    };
    // Stored names in ascending order (numeric files: the numbers that hold a point, lazily).
    std::vector<std::string> names;
    const long highest = kind_ == 0 ? NumberOf(highestName_.GetNameChars()) : 0;
    if (kind_ != 0)
    {
        if (openedHere)
        {
            Close();
            openedHere = false;
        }
        names = ListStoredNames();
        for (std::string& n : names)
            std::replace(n.begin(), n.end(), '-', '_');
    }
    if (allWords && IsAllPointsWord(text.c_str()))
    {
        std::vector<std::string> stored;
        if (kind_ == 0)
        {
            std::vector<long> found;
            for (long n = 1; n <= highest && found.size() < 2; ++n)
                if (NumberHoldsPoint(n))
                    found.push_back(n);
            long last = 0;
            for (long n = highest; n >= 1; --n)
                if (NumberHoldsPoint(n))
                {
                    last = n;
                    break;
                }
            for (long n : found)
                stored.push_back(std::to_string(n));
            if (found.size() == 2 && last != found[1])
                stored.push_back(std::to_string(last));
        }
        else
        {
            if (!names.empty())
                stored.push_back(names.front());
            if (names.size() >= 2)
                stored.push_back(names[1]);
            if (names.size() >= 3)
                stored.push_back(names.back());
        }
        first = stored.empty() ? std::string() : stored[0];
        text = stored.size() >= 3 ? stored[1] + "-" + stored[2]
                                  : (stored.size() == 2 ? stored[1] : std::string());
        done();
        return;
    }
    std::string a;
    const int32_t sep = SplitListToken(a, text, nameWidth_);
    a = Strip(a);
    if (sep != 1)
    {
        first = a;
        done();
        return;
    }
    std::string b;
    const int32_t sep2 = SplitListToken(b, text, nameWidth_);
    b = Strip(b);
    std::string rest = sep2 == 0 ? std::string() : text;
    if (compare_names(a.c_str(), b.c_str()) == 0)
    {
        first = a;
        text = rest;
        done();
        return;
    }
    const bool ascending = compare_names(b.c_str(), a.c_str()) > 0;
    auto withRest = [&](const std::string& head) { return rest.empty() ? head : head + "," + rest; };
    if (kind_ == 0)
    {
        const long na = NumberOf(a.c_str()), nb = NumberOf(b.c_str());
        const long lo = std::max(1L, std::min(na, nb)), hi = std::min(highest, std::max(na, nb));
        long firstStored = 0, nextStored = 0;
        for (long n = ascending ? lo : hi; ascending ? n <= hi : n >= lo; n += ascending ? 1 : -1)
        {
            if (!NumberHoldsPoint(n))
                continue;
            if (!firstStored)
                firstStored = n;
            else
            {
                nextStored = n;
                break;
            }
        }
        if (!firstStored)
        {
            first = a;
            text = rest;
        }
        else
        {
            first = std::to_string(firstStored);
            if (!nextStored)
                text = rest;
            else if (nextStored == (ascending ? hi : lo))
                text = withRest(std::to_string(nextStored));
            else
                text = withRest(std::to_string(nextStored) + "-" + b);
        }
        done();
        return;
    }
    std::vector<std::string> inRange;
    for (const std::string& n : names)
    {
        const int ca = compare_names(n.c_str(), a.c_str()), cb = compare_names(n.c_str(), b.c_str());
        if (ascending ? (ca >= 0 && cb <= 0) : (ca <= 0 && cb >= 0))
            inRange.push_back(n);
    }
    if (!ascending)
        std::reverse(inRange.begin(), inRange.end());
    if (inRange.empty())
    {
        first = a;
        text = rest;
    }
    else
    {
        first = inRange[0];
        if (inRange.size() >= 2)
            text = withRest(inRange[1] + "-" + b);
        else if (ascending && compare_names(first.c_str(), b.c_str()) != 0)
            text = withRest(b);
        else
            text = rest;
        // A range whose next point is its own end is taken as that single name.
        if (inRange.size() >= 2 && compare_names(inRange[1].c_str(), b.c_str()) == 0)
            text = withRest(inRange[1]);
    }
    done();
}

void CrdFile::ResolvePointName(PointId& id, std::string& text, bool allWords)
{
    std::string first;
    TakeFirstOfList(first, text, allWords);
    id.SetNameChars(first.c_str());
}

int32_t CrdFile::GetNextListedPoint(CrdPoint& point, std::string& listText)
{
    std::string first;
    TakeFirstOfList(first, listText, true);
    point.SetNameChars(first.c_str());
    if (first.empty())
    {
        point.Reset(1, 0.0);
        return CRD_READ_NOT_FOUND;
    }
    const int32_t r = GetPoint(point, 1);
    if (kind_ == 2)
    {
        DrawListNode* node = FindListedPoint(pointList_, first.c_str(), nullptr, false);
        if (node)
        {
            scanCursor_ = node->next;
            scanAtStart_ = true;
        }
    }
    return r;
}
