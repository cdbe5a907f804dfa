#include <algorithm>
#include <basekit/FileName.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <geoshift/engine/GeoshiftService.h>
#include <geoshift/grids/GeoidTransformer.h>
#include <geoshift/localization/Alignlist.h>
#include <platform/Files.h>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Geoshift
{
namespace
{
constexpr ErrorID kErrNoService = 20;
constexpr ErrorID kErrXmlRead = 23;
constexpr ErrorID kErrXmlWrite = 24;
// A failure described by its text.
constexpr ErrorID kErrDescribed = 30;
constexpr ErrorID kErrDatOpen = 86;
constexpr ErrorID kErrDatCreate = 87;
constexpr ErrorID kErrGeoidNote = 129;

constexpr double kRadiansToDegrees = 57.29577951308232;
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kRatioToPpm = 1000000.0;
constexpr double kPpmToRatio = 0.000001;

const char* const kPointsRecord = "Localization Points";
const char* const kHorizontalRecord = "Horizontal Adjustment";
const char* const kVerticalRecord = "Vertical Adjustment";
const char* const kGeoidOff = "GEOID=OFF";

// The longest DAT line read at once; a longer one continues as the next.
constexpr int kDatLineLength = 999;

// Paths typed or stored on the device may use backslashes.
std::string NativePath(const String& path)
{
    std::string native = path.c_utf8_str();
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

bool IsLocExtension(const String& path)
{
    return FileName(path).GetExt().IsSameNoCase(L"LOC");
}

// The leading decimal number of text, 0 when there is none.
double LeadingNumber(const char* text)
{
    return std::strtod(text, nullptr);
}

String Utf8Text(const char* text)
{
    String s;
    if (!s.AssignUTF8(text))
        s = text;
    return s;
}

std::string Printf(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

ErrorID DescribedError(const char* where, const String& what)
{
    String text(where);
    text += L": ";
    text += what;
    return ErrorString(kErrDescribed, text);
}

// Writes content to a temporary file beside path and renames it over path,
// so that a failed write leaves the old file as it was. The new file keeps
// the old one's permissions. False on any failure.
bool ReplaceFile(const std::string& path, const std::string& content)
{
    return Files::ReplaceFileContents(path, content);
}

// The first record: descend from the document's first child through first
// children until a node holds an element "record".
pugi::xml_node FindFirstRecord(const pugi::xml_document& doc)
{
    for (pugi::xml_node node = doc.first_child(); node; node = node.first_child())
        if (pugi::xml_node record = node.child("record"))
            return record;
    return pugi::xml_node();
}

void AppendValue(pugi::xml_node record, const char* name, const std::string& value)
{
    pugi::xml_node element = record.append_child("value");
    element.append_attribute("name") = name;
    element.append_attribute("value") = value.c_str();
}

// A DAT text field: a comma or line break would split the line on reading
// and an empty field would be skipped, moving the fields after it, so commas
// become semicolons, line breaks spaces and an empty text one space (which
// reading trims away again).
std::string DatText(const String& text)
{
    std::string field = text.c_char_str();
    for (char& c : field)
    {
        if (c == ',')
            c = ';';
        else if (c == '\r' || c == '\n')
            c = ' ';
    }
    return field.empty() ? std::string(" ") : field;
}

std::string TrimmedText(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Splits at commas; consecutive commas count as one separator.
std::vector<std::string> SplitFields(const char* line)
{
    std::vector<std::string> fields;
    std::string field;
    for (const char* c = line; *c; ++c)
    {
        if (*c == ',')
        {
            if (!field.empty())
                fields.push_back(field);
            field.clear();
        }
        else
            field += *c;
    }
    if (!field.empty())
        fields.push_back(field);
    return fields;
}

enum class LineResult
{
    Pair,
    End,
};

// Fills item from the next DAT line.
LineResult ReadDatLine(FILE* file, GeoshiftService* service, Alignitem& item)
{
    char line[kDatLineLength + 1];
    if (!std::fgets(line, sizeof line, file))
        return LineResult::End;
    const std::vector<std::string> fields = SplitFields(line);
    if (fields.size() < 10)
        return LineResult::End;
    double numbers[8];
    for (int i = 0; i < 8; ++i)
    {
        numbers[i] = LeadingNumber(fields[i].c_str());
        if (!std::isfinite(numbers[i]))
        {
            DescribedError("LoadDAT",
                           String(L"a localization point holds a value that is not a finite number."));
            return LineResult::End;
        }
    }
    item.m_rawPoint = Point(numbers[0], numbers[1], numbers[2]);
    item.m_localPoint = Point(numbers[3], numbers[4], numbers[5]);
    item.m_dHRMS = numbers[6];
    item.m_dVRMS = numbers[7];
    item.m_cUseHorizontal = fields[8][0];
    item.m_cUseVertical = fields[9][0];
    if (fields.size() > 10)
        item.m_name = String(TrimmedText(fields[10]).c_str());
    if (fields.size() > 11)
        item.m_description = String(TrimmedText(fields[11]).c_str());
    if (fields.size() > 12)
        item.m_geoidNote = String(TrimmedText(fields[12]).c_str());
    if (service)
        service->TransformLocalToGeodetic(item.m_rawPoint.x, item.m_rawPoint.y, item.m_rawPoint.z,
                                          item.m_dLatitude, item.m_dLongitude, item.m_dEllipsoidHeight,
                                          false);
    if (item.m_geoidNote.Length() != 0 && !item.m_geoidNote.IsSameNoCase(String(kGeoidOff)))
    {
        ErrorString(kErrGeoidNote);
        return LineResult::End;
    }
    return LineResult::Pair;
}

void ReadPointRecord(pugi::xml_node record, Alignitem& item, bool& finite)
{
    item.m_name = Utf8Text(record.attribute("id").value());
    for (pugi::xml_node value = record.child("value"); value; value = value.next_sibling("value"))
    {
        const char* name = value.attribute("name").value();
        const char* text = value.attribute("value").value();
        double* target = nullptr;
        double factor = 1.0;
        if (strcasecmp(name, "Lat") == 0)
            target = &item.m_dLatitude, factor = kDegreesToRadians;
        else if (strcasecmp(name, "Lon") == 0)
            target = &item.m_dLongitude, factor = kDegreesToRadians;
        else if (strcasecmp(name, "Ellipsoid_Elv") == 0)
            target = &item.m_dEllipsoidHeight;
        else if (strcasecmp(name, "Geoid_Separation") == 0)
            target = &item.m_dGeoidSeparation;
        else if (strcasecmp(name, "Local_X") == 0)
            target = &item.m_localPoint.x;
        else if (strcasecmp(name, "Local_Y") == 0)
            target = &item.m_localPoint.y;
        else if (strcasecmp(name, "Local_Z") == 0)
            target = &item.m_localPoint.z;
        else if (strcasecmp(name, "HRMS") == 0)
            target = &item.m_dHRMS;
        else if (strcasecmp(name, "VRMS") == 0)
            target = &item.m_dVRMS;
        else if (strcasecmp(name, "Use_Horizontal") == 0)
            item.m_cUseHorizontal = text[0] ? text[0] : item.m_cUseHorizontal;
        else if (strcasecmp(name, "Use_Vertical") == 0)
            item.m_cUseVertical = text[0] ? text[0] : item.m_cUseVertical;
        else if (strcasecmp(name, "Description") == 0)
            item.m_description = Utf8Text(text);
        else if (strcasecmp(name, "Name") == 0)
            item.m_name = Utf8Text(text);
        else if (strcasecmp(name, "Geoid_Note") == 0)
            item.m_geoidNote = Utf8Text(text);
        if (target)
        {
            *target = LeadingNumber(text) * factor;
            finite = finite && std::isfinite(*target);
        }
    }
}

void ReadValues(pugi::xml_node record, const char* const names[], double* const targets[],
                const double factors[], int count, bool& finite)
{
    for (pugi::xml_node value = record.child("value"); value; value = value.next_sibling("value"))
        for (int i = 0; i < count; ++i)
            if (strcasecmp(value.attribute("name").value(), names[i]) == 0)
            {
                const double number = LeadingNumber(value.attribute("value").value()) * factors[i];
                if (std::isfinite(number))
                    *targets[i] = number;
                else
                    finite = false;
            }
}
} // namespace

ErrorID LoadXML(Alignlist& list, const String& path, GeoshiftService* service, GeoidTransformer* geoid)
{
    if (!service)
        return kErrNoService;
    CriticalSectionLocker lock(list.m_lock);
    pugi::xml_document doc;
    if (!doc.load_file(NativePath(path).c_str()))
        return ErrorString(kErrXmlRead);

    bool finite = true;
    for (pugi::xml_node record = FindFirstRecord(doc); record; record = record.next_sibling("record"))
    {
        const char* id = record.attribute("id").value();
        if (std::strcmp(id, kPointsRecord) == 0)
        {
            for (pugi::xml_node child = record.child("record"); child; child = child.next_sibling("record"))
            {
                Alignitem item;
                bool pointFinite = true;
                ReadPointRecord(child, item, pointFinite);
                if (!pointFinite)
                {
                    // A pair that cannot be placed is left out rather than
                    // put where it would spoil the fit.
                    finite = false;
                    continue;
                }
                if (geoid && geoid->IsInited())
                {
                    double separation = 0.0;
                    if (geoid->GetGeoidSeparation(item.m_dLatitude, item.m_dLongitude, separation, nullptr) ==
                        0)
                        item.m_dGeoidSeparation = separation;
                }
                service->TransformGeodeticToLocal(item.m_dLatitude, item.m_dLongitude,
                                                  item.m_dEllipsoidHeight - item.m_dGeoidSeparation,
                                                  item.m_rawPoint.x, item.m_rawPoint.y, item.m_rawPoint.z);
                list.m_points.push_back(item);
            }
        }
        else if (std::strcmp(id, kHorizontalRecord) == 0)
        {
            list.m_bEnteredParameters = true;
            const char* const names[] = {"Origin_north",     "Origin_east", "Translation_north",
                                         "Translation_east", "Rotation",    "Scale_factor"};
            double* const targets[] = {&list.m_dHorzOriginNorth,      &list.m_dHorzOriginEast,
                                       &list.m_dHorzTranslationNorth, &list.m_dHorzTranslationEast,
                                       &list.m_dHorzRotation,         &list.m_dHorzScale};
            const double factors[] = {1.0, 1.0, 1.0, 1.0, kDegreesToRadians, 1.0};
            ReadValues(record, names, targets, factors, 6, finite);
        }
        else if (std::strcmp(id, kVerticalRecord) == 0)
        {
            list.m_bEnteredParameters = true;
            const char* const names[] = {"Origin_north", "Origin_east", "Slope_north_ppm", "Slope_east_ppm",
                                         "Translation"};
            double* const targets[] = {&list.m_dVertOriginNorth, &list.m_dVertOriginEast,
                                       &list.m_dVertSlopeNorth, &list.m_dVertSlopeEast,
                                       &list.m_dVertTranslation};
            const double factors[] = {1.0, 1.0, kPpmToRatio, kPpmToRatio, 1.0};
            ReadValues(record, names, targets, factors, 5, finite);
        }
    }
    if (!finite)
        return DescribedError("LoadXML",
                              String(L"the localization file holds a value that is not a finite number."));
    return 0;
}

ErrorID SaveXML(const Alignlist& list, const String& path)
{
    CriticalSectionLocker lock(list.m_lock);
    const std::string native = NativePath(path);

    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "us-ascii";
    pugi::xml_node root = doc.append_child("korvane_xml");
    root.append_attribute("version") = "1.0";
    pugi::xml_node table = root.append_child("table");

    pugi::xml_node points = table.append_child("record");
    points.append_attribute("id") = kPointsRecord;
    int n = 0;
    for (const Alignitem& item : list.m_points)
    {
        pugi::xml_node record = points.append_child("record");
        char id[32];
        std::snprintf(id, sizeof id, "Point %d", ++n);
        record.append_attribute("id") = id;
        AppendValue(record, "Lat", Printf("%.13lf", item.m_dLatitude * kRadiansToDegrees));
        AppendValue(record, "Lon", Printf("%.13lf", item.m_dLongitude * kRadiansToDegrees));
        AppendValue(record, "Ellipsoid_Elv", Printf("%.13lf", item.m_dEllipsoidHeight));
        AppendValue(record, "Geoid_Separation", Printf("%.13lf", item.m_dGeoidSeparation));
        AppendValue(record, "Local_X", Printf("%.13lf", item.m_localPoint.x));
        AppendValue(record, "Local_Y", Printf("%.13lf", item.m_localPoint.y));
        AppendValue(record, "Local_Z", Printf("%.13lf", item.m_localPoint.z));
        AppendValue(record, "HRMS", Printf("%.10lf", item.m_dHRMS));
        AppendValue(record, "VRMS", Printf("%.10lf", item.m_dVRMS));
        // Any flag but 'N' means the pair takes part.
        AppendValue(record, "Use_Horizontal", item.m_cUseHorizontal == 'N' ? "No" : "Yes");
        AppendValue(record, "Use_Vertical", item.m_cUseVertical == 'N' ? "No" : "Yes");
        AppendValue(record, "Description", item.m_description.c_utf8_str());
        // The record id numbers the pairs; the name and note travel as
        // values of their own, which readers that do not know them skip.
        AppendValue(record, "Name", item.m_name.c_utf8_str());
        if (item.m_geoidNote.Length() != 0)
            AppendValue(record, "Geoid_Note", item.m_geoidNote.c_utf8_str());
    }
    AppendValue(points, "Units", "WGS84, Decimal Degrees, Metric");

    if (list.m_bEnteredParameters)
    {
        pugi::xml_node horizontal = table.append_child("record");
        horizontal.append_attribute("id") = kHorizontalRecord;
        horizontal.append_attribute("units") = "Decimal Degrees, Metric";
        AppendValue(horizontal, "Origin_north", Printf("%.4lf", list.m_dHorzOriginNorth));
        AppendValue(horizontal, "Origin_east", Printf("%.4lf", list.m_dHorzOriginEast));
        AppendValue(horizontal, "Translation_north", Printf("%.4lf", list.m_dHorzTranslationNorth));
        AppendValue(horizontal, "Translation_east", Printf("%.4lf", list.m_dHorzTranslationEast));
        AppendValue(horizontal, "Rotation", Printf("%.4lf", list.m_dHorzRotation * kRadiansToDegrees));
        AppendValue(horizontal, "Scale_factor", Printf("%.8lf", list.m_dHorzScale));

        pugi::xml_node vertical = table.append_child("record");
        vertical.append_attribute("id") = kVerticalRecord;
        vertical.append_attribute("units") = "Decimal Degrees, Metric";
        AppendValue(vertical, "Origin_north", Printf("%.4lf", list.m_dVertOriginNorth));
        AppendValue(vertical, "Origin_east", Printf("%.4lf", list.m_dVertOriginEast));
        AppendValue(vertical, "Slope_north_ppm", Printf("%.3lf", list.m_dVertSlopeNorth * kRatioToPpm));
        AppendValue(vertical, "Slope_east_ppm", Printf("%.3lf", list.m_dVertSlopeEast * kRatioToPpm));
        AppendValue(vertical, "Translation", Printf("%.4lf", list.m_dVertTranslation));
    }

    // Keep what else the file held beside the localization, above all the
    // coordinate system record.
    pugi::xml_document old;
    if (old.load_file(native.c_str()))
        if (pugi::xml_node first = FindFirstRecord(old))
            for (pugi::xml_node child = first.parent().first_child(); child; child = child.next_sibling())
            {
                const char* id = child.attribute("id").value();
                const bool replaced =
                    std::strcmp(child.name(), "record") == 0 &&
                    (std::strcmp(id, kPointsRecord) == 0 || std::strcmp(id, kHorizontalRecord) == 0 ||
                     std::strcmp(id, kVerticalRecord) == 0);
                if (!replaced)
                    table.append_copy(child);
            }

    std::ostringstream text;
    doc.save(text, "    ", pugi::format_default, pugi::encoding_utf8);
    return ReplaceFile(native, text.str()) ? 0 : kErrXmlWrite;
}

ErrorID LoadDAT(Alignlist& list, const String& path, GeoshiftService* service)
{
    CriticalSectionLocker lock(list.m_lock);
    FILE* file = std::fopen(NativePath(path).c_str(), "r");
    if (!file)
        return ErrorString(kErrDatOpen, path);
    list.m_points.clear();
    for (;;)
    {
        Alignitem item;
        if (ReadDatLine(file, service, item) != LineResult::Pair)
            break;
        list.m_points.push_back(item);
    }
    std::fclose(file);
    return 0;
}

ErrorID SaveDAT(const Alignlist& list, const String& path)
{
    CriticalSectionLocker lock(list.m_lock);
    std::string content;
    for (const Alignitem& item : list.m_points)
    {
        char numbers[512];
        std::snprintf(numbers, sizeof numbers, "%.14f,%.14f,%.14f,%.14f,%.14f,%.14f,%.14f,%.14f,%c,%c,",
                      item.m_rawPoint.x, item.m_rawPoint.y, item.m_rawPoint.z, item.m_localPoint.x,
                      item.m_localPoint.y, item.m_localPoint.z, item.m_dHRMS, item.m_dVRMS,
                      item.m_cUseHorizontal == 'N' ? 'N' : 'Y', item.m_cUseVertical == 'N' ? 'N' : 'Y');
        content += numbers;
        content += DatText(item.m_name);
        content += ',';
        content += DatText(item.m_description);
        content += ',';
        if (item.m_geoidNote.Length() != 0)
            content += DatText(item.m_geoidNote);
        content += "\r\n";
    }
    if (!ReplaceFile(NativePath(path), content))
        return ErrorString(kErrDatCreate, path);
    return 0;
}

ErrorID LoadFromFile(Alignlist& list, const String& path, GeoshiftService* service, GeoidTransformer* geoid,
                     LocalizationMethod method, bool onePointGeodeticNorth, const char* datumName,
                     bool twoPointFixedScale)
{
    CriticalSectionLocker lock(list.m_lock);
    list.Clear();
    list.m_method = method;
    list.m_bOnePointGeodeticNorth = onePointGeodeticNorth;
    list.m_bTwoPointFixedScale = twoPointFixedScale;
    const ErrorID result =
        IsLocExtension(path) ? LoadXML(list, path, service, geoid) : LoadDAT(list, path, service);
    if (result != 0)
        return result;
    return list.ComputeBestFitPlane(service, datumName);
}

ErrorID SaveToFile(const Alignlist& list, const String& path)
{
    CriticalSectionLocker lock(list.m_lock);
    return IsLocExtension(path) ? SaveXML(list, path) : SaveDAT(list, path);
}
} // namespace Geoshift
