#include "surface/RecordPool.h"
#include "surface/ScTIN.h"
#include "surface/ScUniBuffer.h"
#include "surface/SurfaceKernels.h"
#include "surface/SurfaceSupport.h"

#include <cmath>
#include <cstring>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace zyvant::surface
{

namespace
{
constexpr const char* kHeader = "#Korvane DTM $Revision: 20717 $\n";
constexpr const char* kFaultHeader = "#Varnoke DTM 12.00 User defined fault file.";

enum Tag : uint8_t
{
    kTagHeader = 0,
    kTagPoint = 1,
    kTagEdgePlain = 2,
    kTagTriangleEdges = 3,
    kTagTriangleCorners = 4,
    kTagChildBegin = 7,
    kTagChildEnd = 8,
    kTagChildPoint = 9,
    kTagChildEdgePlain = 10,
    kTagChildTriangleEdges = 11,
    kTagChildTriangleCorners = 12,
    kTagAttribute = 13,
    kTagEdgeFlags = 14,
    kTagEdge = 15,
    kTagChildEdge = 16,
    kTagColour = 17,
    kTagJournalPiece = 18,
    kTagJournalLast = 19,
    kTagTolerance = 20,
    kTagPoint3D = 21,
    kTagTriangleCorners3D = 22,
};
// Tag, length and the 28 bytes of a point's id and coordinates.
constexpr long kPointRecordBytes = 2 + 28;

// Little-endian field writers and readers of the record payloads.
void PutI32(std::string& out, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}
void PutF64(std::string& out, double v)
{
    uint64_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}
int32_t GetI32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
double GetF64(const uint8_t* p)
{
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= static_cast<uint64_t>(p[i]) << (8 * i);
    double v = 0;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

bool PutRecord(ScBufferedFile& stream, uint8_t tag, const std::string& payload)
{
    const uint8_t head[2] = {tag, static_cast<uint8_t>(payload.size())};
    return stream.Write(head, 1, 2) == 2 &&
           (payload.empty() || stream.Write(payload.data(), 1, payload.size()) == payload.size());
}

void Tell(ScTIN& tin, const wchar_t* text)
{
    if (tin.progress)
        tin.progress(text);
}

// Id made for a 1-based number of the file, or 0 ("none").
int32_t Lookup(const std::vector<int32_t>& list, int64_t number)
{
    if (number < 1 || number > static_cast<int64_t>(list.size()))
        return 0;
    return list[static_cast<size_t>(number - 1)];
}
int32_t LookupSigned(const std::vector<int32_t>& list, int64_t number)
{
    const int32_t id = Lookup(list, number < 0 ? -number : number);
    return number < 0 ? -id : id;
}

bool FiniteXYZ(double x, double y, double z)
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

std::string Extension(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    const std::string ext = path.substr(dot + 1);
    return ext.size() <= 4 ? ext : std::string();
}
} // namespace

void ScTIN::SetLoadFilter(const ScXYZ& center, int32_t maxPoints)
{
    loadCenter = center;
    loadMaxPoints = maxPoints;
}

// --- writing -------------------------------------------------------------------

int ScTIN::Write(FILE* file, ScBufferedFile* stream, int variant, int selectedOnly, int nested)
{
    const bool text = variant == 0;
    if ((text && !file) || (!text && !stream))
        return 0;
    bool ok = true;
    // One payload buffer for all records keeps the heap out of the loop.
    std::string r;
    r.reserve(256);
    auto print = [&](const char* format, auto... args)
    {
        if (std::fprintf(file, format, args...) < 0)
            ok = false;
    };
    auto record = [&](uint8_t tag, const std::string& payload)
    {
        if (!PutRecord(*stream, tag, payload))
            ok = false;
    };
    if (!nested)
    {
        if (text)
            print("%s", kHeader);
        else
        {
            std::string header(kHeader);
            header.resize(255, '\0');
            record(kTagHeader, header);
            std::string t;
            PutF64(t, tolerance);
            t.push_back(triangulated ? 1 : 0);
            record(kTagTolerance, t);
        }
    }
    const uint8_t pointTag = nested ? kTagChildPoint : (IsTrue3D() ? kTagPoint3D : kTagPoint);
    const uint8_t edgeTag = nested ? kTagChildEdge : kTagEdge;
    const uint8_t byEdgesTag = nested ? kTagChildTriangleEdges : kTagTriangleEdges;
    const uint8_t byCornersTag =
        nested ? kTagChildTriangleCorners : (IsTrue3D() ? kTagTriangleCorners3D : kTagTriangleCorners);

    std::vector<int32_t> pointNumber(static_cast<size_t>(points->count) + 1, 0);
    int32_t next = 0;
    for (int32_t id = 1; id <= points->count && ok; ++id)
    {
        const ScPoint* p = Point(id);
        if (!p || (selectedOnly && p->mark != 1))
            continue;
        pointNumber[static_cast<size_t>(id)] = ++next;
        if (text)
            print("PNT,%ld,%.8f,%.8f,%.8f\n", static_cast<long>(next), p->x, p->y, p->z);
        else
        {
            r.clear();
            PutI32(r, next);
            PutF64(r, p->x);
            PutF64(r, p->y);
            PutF64(r, p->z);
            record(pointTag, r);
        }
    }
    std::vector<int32_t> edgeNumber(static_cast<size_t>(edges->count) + 1, 0);
    next = 0;
    for (int32_t id = 1; id <= edges->count && ok; ++id)
    {
        const ScTinEdge* e = Edge(id);
        if (!e || (selectedOnly && e->code != 1) || (variant == 2 && !e->IsHard()))
            continue;
        const int32_t a =
            e->point1 >= 1 && e->point1 <= points->count ? pointNumber[static_cast<size_t>(e->point1)] : 0;
        const int32_t b =
            e->point2 >= 1 && e->point2 <= points->count ? pointNumber[static_cast<size_t>(e->point2)] : 0;
        edgeNumber[static_cast<size_t>(id)] = ++next;
        if (text)
            print("EDG,%ld,%ld,%ld,%.8f\n", static_cast<long>(next), static_cast<long>(a),
                  static_cast<long>(b), 0.0);
        else
        {
            r.clear();
            PutI32(r, next);
            PutI32(r, a);
            PutI32(r, b);
            PutF64(r, 0.0);
            r.push_back(e->IsHard() ? 1 : 0);
            r.push_back(static_cast<char>(e->code));
            r.append(4, '\0');
            record(edgeTag, r);
        }
    }
    auto mapEdge = [&](int32_t ref)
    {
        const int32_t m = std::abs(ref);
        const int32_t n = m >= 1 && m <= edges->count ? edgeNumber[static_cast<size_t>(m)] : 0;
        return ref < 0 ? -n : n;
    };
    for (int32_t id = 1; id <= faces.count && ok; ++id)
    {
        const ScTriangle* t = Triangle(id);
        if (!t || (selectedOnly && t->attribute2 != 1))
            continue;
        const auto colour = static_cast<int16_t>(t->color);
        r.clear();
        if (text)
        {
            print("TRI,%ld,%ld,%ld,%d\n", static_cast<long>(mapEdge(t->edge1)),
                  static_cast<long>(mapEdge(t->edge2)), static_cast<long>(mapEdge(t->edge3)),
                  static_cast<int>(colour));
            continue;
        }
        if (variant == 2)
        {
            int32_t a, b, c;
            if (!TriangleVertices(id, a, b, c))
                continue;
            PutI32(r, pointNumber[static_cast<size_t>(a)]);
            PutI32(r, pointNumber[static_cast<size_t>(b)]);
            PutI32(r, pointNumber[static_cast<size_t>(c)]);
        }
        else
        {
            PutI32(r, mapEdge(t->edge1));
            PutI32(r, mapEdge(t->edge2));
            PutI32(r, mapEdge(t->edge3));
        }
        const bool small = colour >= 0 && colour <= 255;
        r.push_back(static_cast<char>(small ? colour : 7));
        record(variant == 2 ? byCornersTag : byEdgesTag, r);
        if (!small)
        {
            std::string c(2, '\0');
            c[0] = static_cast<char>(static_cast<uint16_t>(colour) & 0xFF);
            c[1] = static_cast<char>(static_cast<uint16_t>(colour) >> 8);
            record(kTagColour, c);
        }
    }
    if (!text && nested)
        for (const auto& [key, value] : attributes)
        {
            r = key + "=" + value;
            r.push_back('\0');
            if (r.size() > 255)
            {
                // The length byte cannot hold it; losing it silently would
                // change the surface on the next load.
                SurfaceLogMessage(L"ScTIN::Write: attribute text too long for its record\n");
                return 0;
            }
            record(kTagAttribute, r);
        }
    if (!text)
        for (const auto& child : children)
        {
            // A child dropped from the table leaves its place empty.
            if (!child)
                continue;
            record(kTagChildBegin, {});
            if (ok && !child->Write(file, stream, variant, 0, 1))
                ok = false;
            record(kTagChildEnd, {});
        }
    return ok ? 1 : 0;
}

int ScTIN::SaveFiltered(const std::string& path, int keepActive, int keepInactive, int keepBorder,
                        int keepAll, int format)
{
    const std::string ext = Extension(path);
    if (strcasecmp(ext.c_str(), "flt") == 0)
        format = 0;
    wchar_t message[600];
    if (format == 0 && strcasecmp(ext.c_str(), "flt") != 0)
    {
        std::swprintf(message, 600, L"Invalid extension for FLT format: %s", path.c_str());
        ScMessageBox(message);
        return 0;
    }
    if (format != 0 && strcasecmp(ext.c_str(), "tin") != 0)
    {
        std::swprintf(message, 600, L"Invalid extension for TIN format: %s", path.c_str());
        ScMessageBox(message);
        return 0;
    }
    const bool binary = format == 2 || format == 3;
    const bool faultForm = format == 0 || format > 3;
    // The old file stays until the new one is complete.
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), binary ? "wb" : "w");
    if (!file)
    {
        std::swprintf(message, 600, L"Unable to save TIN file \"%s\".", path.c_str());
        ScMessageBox(message);
        return 0;
    }

    // What the edge test needs of each point and triangle, gathered in one
    // pass over each table: the test then reads small arrays by id instead
    // of four scattered objects per edge.
    enum : uint8_t
    {
        kExists = 1,
        kActive = 2,
        kElevated = 4,
        kKept = 8
    };
    std::vector<uint8_t> pointState(static_cast<size_t>(points->count) + 1, 0);
    for (int32_t id = 1; id <= points->count; ++id)
        if (const ScPoint* p = Point(id))
            pointState[static_cast<size_t>(id)] =
                kExists | (p->active != 0 ? kActive : 0) | (p->z != kNoElevation ? kElevated : 0);
    std::vector<uint8_t> triangleKept(static_cast<size_t>(faces.count) + 1, 0);
    for (int32_t id = 1; id <= faces.count; ++id)
        if (const ScTriangle* t = Triangle(id))
            triangleKept[static_cast<size_t>(id)] =
                (t->active == 1 && keepActive == 1) || (t->active == 0 && keepInactive == 1) ? kKept : 0;
    auto state = [](const std::vector<uint8_t>& table, int32_t id) -> uint8_t
    { return id >= 1 && static_cast<size_t>(id) < table.size() ? table[static_cast<size_t>(id)] : 0; };
    auto selected = [&](const ScTinEdge& e)
    {
        const uint8_t a = state(pointState, e.point1);
        const uint8_t b = state(pointState, e.point2);
        if (!(a & kExists) || !(b & kExists) || (!keepAll && !e.leftTriangle && !e.rightTriangle))
            return false;
        bool refused = !keepAll;
        for (const int32_t side : {e.leftTriangle, e.rightTriangle})
            if (side && state(triangleKept, std::abs(side)) & kKept)
                refused = false;
        const bool border = keepBorder == 1 && ((a & kActive) != (b & kActive));
        return (!refused || border) && (a & kElevated) && (b & kElevated);
    };

    bool ok = true;
    if (faultForm)
    {
        ok = std::fprintf(file, "%s\n", kFaultHeader) >= 0;
        for (int32_t id = 1; id <= edges->count && ok; ++id)
        {
            const ScTinEdge* e = Edge(id);
            if (!e || !selected(*e))
                continue;
            const ScPoint* a = Point(e->point1);
            const ScPoint* b = Point(e->point2);
            ok = std::fprintf(file, "S%.6f %.6f %.6f tin\n %.6f %.6f %.6f\n", a->x, a->y, a->z, b->x, b->y,
                              b->z) >= 0;
        }
    }
    else
    {
        for (int32_t id = 1; id <= edges->count; ++id)
            if (ScTinEdge* e = Edge(id))
                e->code = 0;
        for (int32_t id = 1; id <= points->count; ++id)
            if (ScPoint* p = Point(id))
                p->mark = 0;
        for (int32_t id = 1; id <= edges->count; ++id)
            if (ScTinEdge* e = Edge(id); e && selected(*e))
            {
                e->code = 1;
                Point(e->point1)->mark = 1;
                Point(e->point2)->mark = 1;
            }
        for (int32_t id = 1; id <= faces.count; ++id)
        {
            ScTriangle* t = Triangle(id);
            if (!t || !t->ResolveCorners(this))
                continue;
            const ScPoint* c[3] = {t->corner1, t->corner2, t->corner3};
            bool keep = true;
            if (!keepAll)
            {
                const bool missing =
                    c[0]->z == kNoElevation || c[1]->z == kNoElevation || c[2]->z == kNoElevation;
                const int cls = t->active == 1 ? 3 : ((c[0]->active || c[1]->active || c[2]->active) ? 2 : 1);
                keep = !missing &&
                       ((cls == 3 && keepActive) || (cls == 2 && keepBorder) || (cls == 1 && keepInactive));
            }
            t->attribute2 = keep ? 1 : 0;
        }
        if (binary)
        {
            ScBufferedFile stream(file);
            ok = Write(nullptr, &stream, format == 2 ? 2 : 1, 1, 0) == 1;
            // An empty buffer flushes to 0 as well; only a failed write counts.
            if (ok)
                ok = stream.Flush() == 1 || std::ferror(file) == 0;
        }
        else
            ok = Write(file, nullptr, 0, 1, 0) == 1;
    }
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        std::swprintf(message, 600, L"Unable to save TIN file \"%s\".", path.c_str());
        ScMessageBox(message);
        return 0;
    }
    return 1;
}

// --- reading -------------------------------------------------------------------

int64_t ScTIN::ReadBinary(ScBufferedFile& stream, int64_t totalBytes)
{
    return ReadBinaryAt(stream, totalBytes, 0);
}

int64_t ScTIN::ReadBinaryAt(ScBufferedFile& stream, int64_t totalBytes, int depth)
{
    std::vector<int32_t> pointIds;
    std::vector<int32_t> edgeIds;
    ScTriangle* current = nullptr;
    int64_t consumed = 0;
    double farthest = 0.0;
    uint8_t payload[256];
    for (int64_t records = 1;; ++records)
    {
        uint8_t head[2];
        if (stream.Read(head, 1, 2) != 2)
            break;
        const uint8_t tag = head[0];
        const uint8_t length = head[1];
        consumed += 2;
        if (tag == kTagChildBegin || tag == kTagChildEnd)
        {
            if (tag == kTagChildEnd)
                break;
            if (depth + 1 > kMaxChildDepth)
            {
                Tell(*this, L"Internal Error: child surfaces nested too deep\n");
                loadIncomplete = 1;
                break;
            }
            auto child = std::make_unique<ScTIN>(false);
            child->quiet = 1;
            const int64_t n = child->ReadBinaryAt(stream, 0, depth + 1);
            if (n < 0)
                return -1;
            consumed += n;
            const bool childIncomplete = child->loadIncomplete || child->poolExhausted;
            children.push_back(std::move(child));
            if (childIncomplete)
            {
                loadIncomplete = 1;
                break;
            }
            continue;
        }
        if (stream.Read(payload, 1, length) != length)
        {
            const wchar_t* what = L"Internal Error: Unable to read Point\n";
            switch (tag)
            {
            case kTagEdgePlain:
            case kTagChildEdgePlain:
            case kTagEdge:
            case kTagChildEdge:
                what = L"Internal Error: Unable to read Edge\n";
                break;
            case kTagEdgeFlags:
                what = L"Internal Error: Unable to read Edge data\n";
                break;
            case kTagTriangleEdges:
            case kTagTriangleCorners:
            case kTagChildTriangleEdges:
            case kTagChildTriangleCorners:
            case kTagTriangleCorners3D:
                what = L"Internal Error: Unable to read Triangle\n";
                break;
            case kTagColour:
                what = L"Internal Error: Unable to read Triangle Extended Color\n";
                break;
            default:
                break;
            }
            Tell(*this, what);
            break;
        }
        consumed += length;
        // A record shorter than its fields is treated as unreadable.
        auto need = [&](int bytes, const wchar_t* what)
        {
            if (length >= bytes)
                return true;
            Tell(*this, what);
            return false;
        };
        bool stop = false;
        switch (tag)
        {
        case kTagTolerance:
            if (length >= 9)
            {
                const double t = GetF64(payload);
                if (std::isfinite(t) && t > 0.0)
                    tolerance = t;
                triangulated = payload[8] ? 1 : 0;
            }
            break;
        case kTagPoint3D:
        case kTagPoint:
        case kTagChildPoint:
        {
            if (!need(28, L"Internal Error: Unable to read Point\n"))
            {
                stop = true;
                break;
            }
            if (tag == kTagPoint3D && !IsTrue3D())
                SetTrue3D(true);
            const double x = GetF64(payload + 4), y = GetF64(payload + 12), z = GetF64(payload + 20);
            const double d2 = (x - loadCenter.x) * (x - loadCenter.x) +
                              (y - loadCenter.y) * (y - loadCenter.y) +
                              (z - loadCenter.z) * (z - loadCenter.z);
            if (!FiniteXYZ(x, y, z))
            {
                pointIds.push_back(0);
                break;
            }
            if (d2 > loadRadius * loadRadius)
            {
                loadIncomplete = 1;
                pointIds.push_back(0);
                break;
            }
            farthest = std::max(farthest, d2);
            const int32_t id = AddPoint({x, y, z});
            if (id <= 0)
            {
                poolExhausted = 1;
                loadIncomplete = 1;
                stop = true;
                break;
            }
            pointIds.push_back(id);
            if (loadMaxPoints < PointCount())
            {
                loadRadius = std::sqrt(farthest) * 0.7092198581560284;
                return -1;
            }
            break;
        }
        case kTagEdgePlain:
        case kTagChildEdgePlain:
        case kTagEdge:
        case kTagChildEdge:
        {
            const bool flagged = tag == kTagEdge || tag == kTagChildEdge;
            if (!need(flagged ? 26 : 20, L"Internal Error: Unable to read Edge\n"))
            {
                stop = true;
                break;
            }
            const int32_t a = Lookup(pointIds, GetI32(payload + 4));
            const int32_t b = Lookup(pointIds, GetI32(payload + 8));
            int32_t id = 0;
            if (a && b && a != b)
            {
                id = AddEdge(a, b);
                if (id <= 0)
                {
                    poolExhausted = 1;
                    loadIncomplete = 1;
                    stop = true;
                    break;
                }
                if (flagged)
                {
                    ScTinEdge* e = Edge(id);
                    e->code = static_cast<int8_t>(payload[21]);
                    if (payload[20])
                        SetEdgeHard(e);
                }
            }
            edgeIds.push_back(id);
            break;
        }
        case kTagEdgeFlags:
            if (!need(6, L"Internal Error: Unable to read Edge data\n"))
            {
                stop = true;
                break;
            }
            if (ScTinEdge* e = Edge(std::abs(LookupSigned(edgeIds, GetI32(payload)))))
            {
                e->code = static_cast<int8_t>(payload[4]);
                if (payload[5])
                    SetEdgeHard(e);
            }
            break;
        case kTagTriangleEdges:
        case kTagChildTriangleEdges:
        {
            if (!need(13, L"Internal Error: Unable to read Triangle\n"))
            {
                stop = true;
                break;
            }
            current = nullptr;
            const int32_t a = LookupSigned(edgeIds, GetI32(payload));
            const int32_t b = LookupSigned(edgeIds, GetI32(payload + 4));
            const int32_t c = LookupSigned(edgeIds, GetI32(payload + 8));
            if (a && b && c)
                if (const int32_t t = AddTriangle(a, b, c, 0, 0); t > 0)
                {
                    current = Triangle(t);
                    current->color = payload[12];
                }
            break;
        }
        case kTagTriangleCorners:
        case kTagChildTriangleCorners:
        case kTagTriangleCorners3D:
        {
            if (!need(13, L"Internal Error: Unable to read Triangle\n"))
            {
                stop = true;
                break;
            }
            current = nullptr;
            const int32_t p[3] = {Lookup(pointIds, GetI32(payload)), Lookup(pointIds, GetI32(payload + 4)),
                                  Lookup(pointIds, GetI32(payload + 8))};
            if (!p[0] || !p[1] || !p[2] || p[0] == p[1] || p[1] == p[2] || p[0] == p[2])
                break;
            // The corners are read next, one after another: start all three reads.
            for (const int32_t corner : p)
                __builtin_prefetch(Point(corner));
            int32_t e[3];
            for (int k = 0; k < 3 && !stop; ++k)
                if ((e[k] = AddEdge(p[k], p[(k + 1) % 3])) <= 0)
                {
                    poolExhausted = 1;
                    loadIncomplete = 1;
                    stop = true;
                }
            if (stop || e[0] == e[1] || e[1] == e[2] || e[0] == e[2])
                break;
            if (const int32_t t = AddTriangle(e[0], e[1], e[2], 0, 0); t > 0)
            {
                ScTriangle* tri = Triangle(t);
                if (tri->ResolveCorners(this))
                {
                    tri->color = payload[12];
                    current = tri;
                }
                else
                    RemoveTriangle(t, 0);
            }
            break;
        }
        case kTagColour:
            if (!need(2, L"Internal Error: Unable to read Triangle Extended Color\n"))
            {
                stop = true;
                break;
            }
            if (current)
                current->color = static_cast<uint16_t>(payload[0] | payload[1] << 8);
            break;
        case kTagAttribute:
        {
            if (length == 0)
                break;
            const std::string textValue(reinterpret_cast<const char*>(payload),
                                        strnlen(reinterpret_cast<const char*>(payload), length - 1u));
            const size_t eq = textValue.find('=');
            if (eq != std::string::npos)
                attributes[textValue.substr(0, eq)] = textValue.substr(eq + 1);
            break;
        }
        default:
            // Header, journal pieces (no journal is attached) and reserved tags.
            break;
        }
        if (stop || poolExhausted)
        {
            if (poolExhausted)
                loadIncomplete = 1;
            break;
        }
        if (records % 2048 == 0 && AvailableVirtualMemory() < 2097152)
        {
            if (!quiet)
                Tell(*this, L"ERROR: Low memory, TIN loading aborted\n");
            poolExhausted = 1;
            loadIncomplete = 1;
            break;
        }
        if (totalBytes > 0 && !quiet && records % 25000 == 0)
            ScProgressPercent(100.0 * static_cast<double>(consumed) / static_cast<double>(totalBytes));
    }
    return consumed;
}

int ScTIN::Load(const std::string& path, int buildTriangles)
{
    if (TriangleCount() > 0 && !quiet)
        SurfaceLogMessage(L"\nWarning: LoadTIN called on a non-empty triangulation!");
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    fileName = path;
    char start[257] = {};
    const size_t got = std::fread(start, 1, 257, file);
    const int32_t pointsBefore = PointCount();
    const int32_t edgesBefore = EdgeCount();
    // Text files are told by their first byte, so a short one is still read;
    // a binary file needs its whole header record.
    if (got >= 1 && start[0] == '#')
    {
        std::rewind(file);
        char line[1024];
        if (!std::fgets(line, sizeof line, file))
        {
            std::fclose(file);
            return 0;
        }
        const bool tinText = std::strstr(line, "#Korvane") != nullptr;
        if (!tinText)
            tolerance = 1e-4;
        std::vector<int32_t> pointIds;
        std::vector<int32_t> edgeIds;
        while (std::fgets(line, sizeof line, file))
        {
            if (!tinText)
            {
                double x1, y1, z1, x2, y2, z2;
                char second[1024];
                if (!std::fgets(second, sizeof second, file))
                    break;
                if (std::sscanf(line, "%*c%lf%lf%lf", &x1, &y1, &z1) != 3 ||
                    std::sscanf(second, "%*c%lf%lf%lf", &x2, &y2, &z2) != 3 || !FiniteXYZ(x1, y1, z1) ||
                    !FiniteXYZ(x2, y2, z2))
                    continue;
                const int32_t a = AddPoint({x1, y1, z1});
                const int32_t b = AddPoint({x2, y2, z2});
                if (a > 0 && b > 0)
                    AddEdge(a, b);
                continue;
            }
            long n = 0, a = 0, b = 0, c = 0;
            double x = 0, y = 0, z = 0;
            if (std::strstr(line, "PNT,"))
            {
                int32_t id = 0;
                if (std::sscanf(line, "%*3c,%ld,%lf,%lf,%lf", &n, &x, &y, &z) == 4 && FiniteXYZ(x, y, z))
                    id = AddPoint({x, y, z});
                pointIds.push_back(id > 0 ? id : 0);
            }
            if (std::strstr(line, "EDG,"))
            {
                int32_t id = 0;
                if (std::sscanf(line, "%*3c,%ld,%ld,%ld,%lf", &n, &a, &b, &x) >= 3)
                {
                    const int32_t p = Lookup(pointIds, a);
                    const int32_t q = Lookup(pointIds, b);
                    if (p && q && p != q)
                        id = AddEdge(p, q);
                }
                edgeIds.push_back(id > 0 ? id : 0);
            }
            if (std::strstr(line, "TRI,"))
            {
                long colour = 0;
                if (std::sscanf(line, "%*3c,%ld,%ld,%ld,%ld", &a, &b, &c, &colour) >= 3)
                {
                    const int32_t ea = LookupSigned(edgeIds, a), eb = LookupSigned(edgeIds, b),
                                  ec = LookupSigned(edgeIds, c);
                    if (ea && eb && ec)
                        if (const int32_t t = AddTriangle(ea, eb, ec, 0, 0); t > 0)
                            Triangle(t)->color = static_cast<uint16_t>(colour);
                }
            }
        }
        std::fclose(file);
    }
    else
    {
        if (got < 257 || !std::strstr(std::string(start + 2, 255).c_str(), "#Korvane DTM"))
        {
            std::fclose(file);
            // Not a TIN file: a grid file is read by its extension.
            const size_t dot = path.find_last_of("./\\");
            if (dot != std::string::npos && path[dot] == '.' &&
                strcasecmp(path.c_str() + dot + 1, "grd") == 0)
                return ImportRasterGrid(path, nullptr, 1, 0, 1, 2) == 1 ? 1 : 0;
            return 0;
        }
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        // A point record takes at least kPointRecordBytes, so the file's size
        // bounds the number of points it can hold; the index is sized from
        // that bound and never from anything the file claims.
        if (size > 0)
            points->ReserveIndex(static_cast<size_t>(size) / kPointRecordBytes);
        for (;;)
        {
            std::rewind(file);
            ScBufferedFile stream(file);
            if (ReadBinary(stream, size) != -1)
                break;
            // A filtered load asked for a restart with a smaller radius.
            for (int32_t id = faces.count; id >= 1; --id)
                RemoveTriangle(id, 0);
            for (int32_t id = edges->count; id >= 1; --id)
                RemoveEdge(id);
            for (int32_t id = points->count; id >= 1; --id)
                RemovePoint(id);
        }
        std::fclose(file);
        if (!quiet)
            ScResetProgress();
    }
    if (progress)
    {
        wchar_t text[96];
        if (pointsBefore > 0)
            std::swprintf(text, 96, L"Added %ld points and %ld edges\n",
                          static_cast<long>(PointCount() - pointsBefore),
                          static_cast<long>(EdgeCount() - edgesBefore));
        else
            std::swprintf(text, 96, L"Loaded %ld points and %ld edges\n", static_cast<long>(PointCount()),
                          static_cast<long>(EdgeCount()));
        progress(text);
    }
    if (buildTriangles)
    {
        if (progress)
            progress(L"Creating Triangles...\n");
        const int32_t trianglesBefore = TriangleCount();
        AnalyzeStructure(-1);
        if (progress)
        {
            wchar_t text[96];
            std::swprintf(text, 96,
                          trianglesBefore > 0 ? L"Added %ld triangles\n" : L"Created %ld triangles\n",
                          static_cast<long>(TriangleCount() - trianglesBefore));
            progress(text);
        }
        int removed = 0;
        for (int32_t id = 1; id <= edges->count; ++id)
            if (const ScTinEdge* e = Edge(id); e && e->leftTriangle == 0 && e->rightTriangle == 0)
            {
                RemoveEdge(id);
                ++removed;
            }
        if (removed > 0)
        {
            if (!quiet)
                SurfaceLogMessage(L"Removed %d disconnected edge(s).\n", removed);
            AnalyzeStructure(-1);
        }
        if (!IsTrue3D())
            EnsureOutline(nullptr);
    }
    if (poolExhausted)
        return 0;
    if (IsTrue3D())
        SurfaceLogMessage(L"Loaded TIN contains vertical or overhang faces (true 3D), some functions are not "
                          L"available to work with it.\n");
    else if (!triangulated && (!CheckCoordinateGrid() || !CheckOutlineArea(0)))
    {
        SurfaceLogMessage(
            L"Warning: Loaded TIN fails internal checks. Rebuilding TIN to avoid corruption.\n");
        RebuildKeepingOutline(nullptr);
    }
    return 1;
}

} // namespace zyvant::surface
