#include <basekit/Errors.h>
#include <basekit/String.h>
#include <basekit/WKTParser.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/engine/WKT.h>
#include <list>
#include <string>
#include <strings.h>

namespace Geoshift
{
namespace
{
constexpr double kUSFoot = 0.30480060960121924;
constexpr double kIntlFoot = 0.3048;
constexpr double kGoldCoastFoot = 0.3047997101815088;
constexpr double kClarkeFoot = 0.304797265;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
// A failure described by its text.
constexpr int kErrDescribed = 30;

// Records why a text cannot be used, naming the reader.
void Refuse(const std::string& why)
{
    String text(L"ParseWKT: ");
    text += String(why.c_str());
    ErrorString(kErrDescribed, text);
}

// The node's text without its quotes, as 8-bit text; empty for no node.
std::string NodeText(const WKTNode* node)
{
    if (!node)
        return std::string();
    String text = node->GetText(true);
    return std::string(text.c_char_str());
}

bool SameNoCase(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// Copies a name into a fixed field, cut to the field's length.
void CopyName(char (&field)[ProjectionParameters::NAME_LENGTH + 1], const std::string& text)
{
    std::strncpy(field, text.c_str(), ProjectionParameters::NAME_LENGTH);
    field[ProjectionParameters::NAME_LENGTH] = '\0';
}

// The members that a parameter name stands for (first null when the name is
// not one of them). The common names are matched blind to case, the
// constants of the older projections exactly.
struct ParameterTarget
{
    double* first = nullptr;
    double* second = nullptr;
    // An angle, in the angular unit of the geographic system.
    bool angular = false;
};

ParameterTarget FindParameter(ProjectionParameters& p, const std::string& name, bool& isLinear)
{
    isLinear = false;
    ParameterTarget t;
    if (SameNoCase(name, "false_easting"))
    {
        isLinear = true;
        t.first = &p.m_dFalseEastings;
    }
    else if (SameNoCase(name, "false_northing"))
    {
        isLinear = true;
        t.first = &p.m_dFalseNorthings;
    }
    else if (SameNoCase(name, "central_meridian") || SameNoCase(name, "longitude_of_center"))
    {
        t.first = &p.m_dCentralMeridian;
        t.second = &p.m_lonOrigin;
        t.angular = true;
    }
    else if (SameNoCase(name, "latitude_of_origin") || SameNoCase(name, "latitude_of_center"))
    {
        t.first = &p.m_dScaleOrRefLatitude;
        t.second = &p.m_latOrigin;
        t.angular = true;
    }
    else if (SameNoCase(name, "scale_factor"))
        t.first = &p.m_projection_scale;
    else if (SameNoCase(name, "zone_width"))
        t.first = &p.m_zone_width;
    else if (SameNoCase(name, "standard_parallel_1") || SameNoCase(name, "standard_parallel1"))
    {
        t.first = &p.m_dCentralOrNorthLatitude;
        t.angular = true;
    }
    else if (SameNoCase(name, "standard_parallel_2") || SameNoCase(name, "standard_parallel2"))
    {
        t.first = &p.m_dSkewOrSouthLatitude;
        t.angular = true;
    }
    else if (SameNoCase(name, "axis") || SameNoCase(name, "azimuth"))
    {
        t.first = &p.m_dSkewOrSouthLatitude;
        t.angular = true;
    }
    // ESRI writes the Krovak parallel capitalised.
    else if (name == "pseudo_standard_parallel_1" || name == "Pseudo_Standard_Parallel_1")
    {
        t.first = &p.m_dCentralOrNorthLatitude;
        t.angular = true;
    }
    else if (name == "rectified_grid_angle")
    {
        t.first = &p.m_rectified_grid_angle;
        t.angular = true;
    }
    else
    {
        double* constants[11] = {&p.m_T1, &p.m_T2, &p.m_T3, &p.m_T4,  &p.m_T5, &p.m_T6,
                                 &p.m_T7, &p.m_T8, &p.m_T9, &p.m_T10, &p.m_T11};
        // "T1".."T11" and "L1".."L11".
        if (name.size() >= 2 && name.size() <= 3 && (name[0] == 'T' || name[0] == 'L'))
        {
            char* end = nullptr;
            long n = std::strtol(name.c_str() + 1, &end, 10);
            if (end && *end == '\0' && name[1] != '0' && n >= 1 && n <= 11)
                t.first = constants[n - 1];
        }
        else
        {
            static const char* const kNamed[] = {"A", "B", "C", "D",       "F",      "G",
                                                 "H", "I", "e", "epsilon", "lambda0"};
            for (int i = 0; i < 11; ++i)
                if (name == kNamed[i])
                    t.first = constants[i];
            if (name == "CM")
                t.first = &p.m_T2;
        }
    }
    return t;
}

double UnitFactorByName(const std::string& name)
{
    if (SameNoCase(name, "Foot_US"))
        return kUSFoot;
    if (SameNoCase(name, "Foot"))
        return kIntlFoot;
    if (SameNoCase(name, "Foot_Gold_Coast"))
        return kGoldCoastFoot;
    if (SameNoCase(name, "Foot_Clarke"))
        return kClarkeFoot;
    return 1.0;
}

// The angular unit of the geographic system in degrees (1 without a UNIT),
// and its prime meridian in degrees east of Greenwich (0 without a PRIMEM).
// WKT writers give the prime meridian in degrees whatever the angular unit.
// False, with the reason recorded, for a unit or meridian that cannot be used.
bool ReadAngularFrame(const WKTNode* geogcs, double& degreesPerUnit, double& primeMeridian)
{
    degreesPerUnit = 1.0;
    primeMeridian = 0.0;
    if (const WKTNode* unit = geogcs->FindFirstChildNode(WKT_NODE_UNIT, false))
    {
        const WKTNode* factorNode = unit->GetChildNodeByIndex(1);
        const double factor = factorNode ? factorNode->GetDouble() : 0.0;
        if (!(factor > 0.0) || !std::isfinite(factor) || factor > 10.0)
        {
            Refuse("the angular unit \"" + NodeText(unit->GetChildNodeByIndex(0)) +
                   "\" has no usable size in radians.");
            return false;
        }
        // The degree written with fewer digits than a double holds is the
        // degree, so that its values are taken exactly as written. The
        // compound form this program writes (and has stored in jobs and
        // exports) names the radian while its parameters are degrees, so a
        // unit of exactly one radian keeps being read as degrees.
        const bool degree = std::fabs(factor / kRadiansPerDegree - 1.0) < 1e-12;
        degreesPerUnit = degree || factor == 1.0 ? 1.0 : factor * kDegreesPerRadian;
    }
    if (const WKTNode* meridian = geogcs->FindFirstChildNode(WKT_NODE_PRIMEM, false))
    {
        const WKTNode* value = meridian->GetChildNodeByIndex(1);
        primeMeridian = value ? value->GetDouble() : 0.0;
        if (!std::isfinite(primeMeridian) || std::fabs(primeMeridian) > 360.0)
        {
            Refuse("the prime meridian \"" + NodeText(meridian->GetChildNodeByIndex(0)) +
                   "\" has no usable longitude.");
            return false;
        }
    }
    return true;
}

void ReadGeographic(const WKTNode* geogcs, ProjectionParameters& p)
{
    const WKTNode* datum = geogcs->FindFirstChildNode(WKT_NODE_DATUM, false);
    if (!datum)
        return;
    CopyName(p.m_szDatumName, NodeText(datum->GetChildNodeByIndex(0)));
    const WKTNode* spheroid = datum->GetChildNodeByIndex(1);
    if (spheroid && spheroid->GetNodeType() == WKT_NODE_SPHEROID)
    {
        CopyName(p.m_szEllipsoidName, NodeText(spheroid->GetChildNodeByIndex(0)));
        if (const WKTNode* a = spheroid->GetChildNodeByIndex(1))
            p.m_dA = a->GetDouble();
        if (const WKTNode* rf = spheroid->GetChildNodeByIndex(2))
        {
            // An inverse flattening of 0 is how WKT writes a sphere.
            double inverse = rf->GetDouble();
            p.m_dF = inverse != 0.0 ? 1.0 / inverse : 0.0;
        }
    }
    const WKTNode* shift = datum->GetChildNodeByIndex(2);
    if (!shift || shift->GetNodeType() != WKT_NODE_TOWGS84)
        return;
    double* targets[7] = {&p.m_dDX, &p.m_dDY, &p.m_dDZ, &p.m_dRX, &p.m_dRY, &p.m_dRZ, &p.m_dK};
    const WKTNode* value = shift->FirstChild();
    for (int i = 0; i < 7 && value; ++i, value = value->Next())
        *targets[i] = (i >= 3 && i <= 5) ? -value->GetDouble() : value->GetDouble();
    if (!value)
        return;
    p.m_trans_method = 3;
    double* point[3] = {&p.m_dRotPtX, &p.m_dRotPtY, &p.m_dRotPtZ};
    for (int i = 0; i < 3 && value; ++i, value = value->Next())
        *point[i] = value->GetDouble();
}

// The orientation flag of one axis pair: 1 when the direction is the
// opposite of the axis name.
void ReadAxis(const WKTNode* axis, ProjectionParameters& p)
{
    std::string name = NodeText(axis->GetChildNodeByIndex(0));
    std::string direction = NodeText(axis->GetChildNodeByIndex(1));
    if (SameNoCase(name, "East"))
        p.m_west_oriented = SameNoCase(direction, "West") ? 1 : 0;
    else if (SameNoCase(name, "West"))
        p.m_west_oriented = SameNoCase(direction, "East") ? 1 : 0;
    else if (SameNoCase(name, "North"))
        p.m_south_oriented = SameNoCase(direction, "South") ? 1 : 0;
    else if (SameNoCase(name, "South"))
        p.m_south_oriented = SameNoCase(direction, "North") ? 1 : 0;
}

// The polar stereographic with a standard parallel instead of a scale
// factor: the scale at the pole that gives true scale on that parallel.
double PolarScaleOfParallel(const ProjectionParameters& p, double parallelDegrees)
{
    const double f = p.m_dF;
    const double e2 = f * (2.0 - f);
    const double e = std::sqrt(e2);
    const double phi = std::fabs(parallelDegrees) * kRadiansPerDegree;
    const double s = std::sin(phi);
    const double m = std::cos(phi) / std::sqrt(1.0 - e2 * s * s);
    const double t =
        std::tan(0.7853981633974483 - phi / 2.0) / std::pow((1.0 - e * s) / (1.0 + e * s), e / 2.0);
    const double polar = std::sqrt(std::pow(1.0 + e, 1.0 + e) * std::pow(1.0 - e, 1.0 - e));
    return t > 0.0 ? m * polar / (2.0 * t) : 1.0;
}

struct ProjectedFrame
{
    double primeMeridian = 0.0;
    bool usable = true;
};

std::string ReadProjected(const WKTNode* projcs, bool haveName, std::string& name, ProjectionParameters& p,
                          ProjectedFrame& frame)
{
    if (!haveName)
        name = NodeText(projcs->GetChildNodeByIndex(0));

    double degreesPerUnit = 1.0;
    const WKTNode* geogcs = projcs->GetChildNodeByIndex(1);
    if (geogcs && geogcs->GetNodeType() == WKT_NODE_GEOGCS)
    {
        ReadGeographic(geogcs, p);
        if (!ReadAngularFrame(geogcs, degreesPerUnit, frame.primeMeridian))
        {
            frame.usable = false;
            return std::string();
        }
    }

    double unitFactor = 1.0;
    if (const WKTNode* unit = projcs->FindFirstChildNode(WKT_NODE_UNIT, false))
    {
        const WKTNode* factor = unit->GetChildNodeByIndex(1);
        unitFactor = factor ? factor->GetDouble() : 0.0;
        if (unitFactor == 0.0 || !std::isfinite(unitFactor))
            unitFactor = UnitFactorByName(NodeText(unit->GetChildNodeByIndex(0)));
    }

    bool secondParallel = false;
    bool gridAngle = false;
    bool planeRotation = false;
    double planeRotationValue = 0.0;
    std::list<const WKTNode*> nodes;
    projcs->FindAllChildNodes(WKT_NODE_PARAMETER, nodes);
    for (const WKTNode* parameter : nodes)
    {
        const WKTNode* key = parameter->FirstChild();
        if (!key || !key->Next())
            continue;
        std::string text = NodeText(key);
        double value = key->Next()->GetDouble();
        if (text == "denmark_area")
        {
            p.m_denmark_area = std::atoi(NodeText(key->Next()).c_str());
            continue;
        }
        if (SameNoCase(text, "XY_Plane_Rotation"))
        {
            planeRotation = true;
            planeRotationValue = value * degreesPerUnit;
            continue;
        }
        bool linear = false;
        ParameterTarget target = FindParameter(p, text, linear);
        if (!target.first)
            continue;
        if (target.angular)
            value *= degreesPerUnit;
        *target.first = linear ? value * unitFactor : value;
        if (target.second)
            *target.second = value;
        if (SameNoCase(text, "standard_parallel_2") || SameNoCase(text, "standard_parallel2"))
            secondParallel = true;
        if (text == "rectified_grid_angle")
            gridAngle = true;
    }

    std::string projection;
    if (const WKTNode* node = projcs->FindFirstChildNode(WKT_NODE_PROJECTION, false))
        projection = NodeText(node->GetChildNodeByIndex(0));
    if (SameNoCase(projection, "Lambert_Conformal_Conic"))
    {
        bool oneParallel = std::fabs(p.m_dCentralOrNorthLatitude - p.m_dSkewOrSouthLatitude) < 1e-8 &&
                           std::fabs(p.m_dCentralOrNorthLatitude - p.m_dScaleOrRefLatitude) < 1e-8;
        projection =
            (secondParallel && !oneParallel) ? "Lambert_Conformal_Conic_2SP" : "Lambert_Conformal_Conic_1SP";
    }
    else if (SameNoCase(projection, "Cassini"))
        projection = "Cassini_Soldner";
    else if (SameNoCase(projection, "Hotine_Oblique_Mercator_Azimuth_Natural_Origin") ||
             SameNoCase(projection, "Rectified_Skew_Orthomorphic_Natural_Origin"))
    {
        // Without a rectified grid angle the skew grid is the rectified one
        // turned by the azimuth (the grid angle equals the azimuth).
        projection = "Hotine_Oblique_Mercator";
        if (planeRotation)
            p.m_rectified_grid_angle = planeRotationValue;
        else if (!gridAngle)
            p.m_rectified_grid_angle = p.m_dSkewOrSouthLatitude;
    }
    else if (SameNoCase(projection, "Hotine_Oblique_Mercator_Azimuth_Center") ||
             SameNoCase(projection, "Rectified_Skew_Orthomorphic_Center"))
    {
        projection = "Hotine_Oblique_Mercator_Azimuth_Center";
        if (planeRotation)
            p.m_rectified_grid_angle = planeRotationValue;
        else if (!gridAngle)
            p.m_rectified_grid_angle = p.m_dSkewOrSouthLatitude;
    }
    else if (SameNoCase(projection, "Krovak"))
        projection = "Krovak_Oblique_Conic_Conformal";
    else if (SameNoCase(projection, "Albers_Conic_Equal_Area"))
        projection = "Albers";
    else if (SameNoCase(projection, "Polar_Stereographic") ||
             SameNoCase(projection, "Stereographic_North_Pole") ||
             SameNoCase(projection, "Stereographic_South_Pole"))
    {
        // The pole is the origin. A latitude of origin short of a pole (the
        // GDAL form) or a standard parallel (the ESRI form) is the parallel
        // of true scale, which sets the scale factor at the pole.
        double parallel = 0.0;
        bool north = true;
        if (SameNoCase(projection, "Polar_Stereographic"))
        {
            parallel = p.m_dScaleOrRefLatitude;
            north = parallel >= 0.0;
        }
        else
        {
            parallel = p.m_dCentralOrNorthLatitude;
            north = SameNoCase(projection, "Stereographic_North_Pole");
        }
        if (std::fabs(std::fabs(parallel) - 90.0) > 1e-12)
            p.m_projection_scale = PolarScaleOfParallel(p, parallel);
        p.m_dScaleOrRefLatitude = p.m_latOrigin = north ? 90.0 : -90.0;
        projection = "Stereographic";
    }

    std::list<const WKTNode*> axes;
    projcs->FindAllChildNodes(WKT_NODE_AXIS, axes);
    for (const WKTNode* axis : axes)
        ReadAxis(axis, p);

    if (const WKTNode* authority = projcs->FindFirstChildNode(WKT_NODE_AUTHORITY, false))
        if (SameNoCase(NodeText(authority->GetChildNodeByIndex(0)), "EPSG"))
            p.m_epsg_code = std::atoi(NodeText(authority->GetChildNodeByIndex(1)).c_str());
    return projection;
}

// ---- writing

// A number at the given decimals without trailing zeros or a trailing point.
std::string Number(double value, int decimals)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer);
    if (text.find('.') != std::string::npos)
    {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    // A negated or rounded-away zero is written as plain 0.
    if (text == "-0")
        text = "0";
    return text;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string Parameter(const char* name, double value, int decimals)
{
    return ",PARAMETER[" + Quoted(name) + "," + Number(value, decimals) + "]";
}

constexpr int kAngle = 15;
constexpr int kScale = 12;
constexpr int kLinear = 8;

std::string ProjectionParameterText(const ProjectionParameters& p, WKTFormat format)
{
    std::string s;
    bool ogc = format != WKT_ESRI;
    switch (static_cast<int>(p.m_ProjInt))
    {
    case 0:
    case 23:
        s += Parameter("latitude_of_origin", p.m_dScaleOrRefLatitude, kAngle);
        s += Parameter("central_meridian", p.m_dCentralMeridian, kAngle);
        s += Parameter("standard_parallel_1", p.m_dCentralOrNorthLatitude, kAngle);
        s += Parameter("standard_parallel_2", p.m_dSkewOrSouthLatitude, kAngle);
        break;
    case 2:
    case 3:
        s += Parameter("latitude_of_origin", p.m_dScaleOrRefLatitude, kAngle);
        s += Parameter("central_meridian", p.m_dCentralMeridian, kAngle);
        s += Parameter("scale_factor", p.m_projection_scale, kScale);
        break;
    case 4:
    case 14:
    case 17:
    case 19:
    case 24:
        s += Parameter("latitude_of_center", p.m_latOrigin, kAngle);
        s += Parameter("longitude_of_center", p.m_lonOrigin, kAngle);
        s += Parameter("azimuth", p.m_dSkewOrSouthLatitude, kAngle);
        s += Parameter("scale_factor", p.m_projection_scale, kScale);
        if (p.m_ProjInt == 14 || p.m_ProjInt == 17 || (p.m_ProjInt == 24 && ogc))
            s += Parameter("rectified_grid_angle", p.m_rectified_grid_angle, kAngle);
        if (p.m_ProjInt == 19)
            s += Parameter("pseudo_standard_parallel_1", p.m_dCentralOrNorthLatitude, kAngle);
        break;
    case 5:
    case 7:
    case 16:
        s += Parameter("latitude_of_origin", p.m_latOrigin, kAngle);
        s += Parameter("central_meridian", p.m_lonOrigin, kAngle);
        s += Parameter("scale_factor", p.m_projection_scale, kScale);
        break;
    case 8:
    {
        static const char* const names[] = {"A", "B", "C", "D",       "F",      "G",
                                            "H", "I", "e", "epsilon", "lambda0"};
        const double values[] = {p.m_T1, p.m_T2, p.m_T3, p.m_T4,  p.m_T5, p.m_T6,
                                 p.m_T7, p.m_T8, p.m_T9, p.m_T10, p.m_T11};
        for (int i = 0; i < 11; ++i)
            s += Parameter(names[i], values[i], kLinear);
        break;
    }
    case 9:
    case 10:
    {
        const double values[] = {p.m_T1, p.m_T2, p.m_T3, p.m_T4,  p.m_T5, p.m_T6,
                                 p.m_T7, p.m_T8, p.m_T9, p.m_T10, p.m_T11};
        int count = p.m_ProjInt == 9 ? 6 : 11;
        for (int i = 0; i < count; ++i)
            s += Parameter(("T" + std::to_string(i + 1)).c_str(), values[i], kLinear);
        break;
    }
    case 11:
        s += Parameter("C", p.m_T3, kLinear);
        s += Parameter("CM", p.m_T2, kLinear);
        break;
    case 13:
        s += Parameter("latitude_of_origin", p.m_latOrigin, kAngle);
        s += Parameter("central_meridian", p.m_lonOrigin, kAngle);
        break;
    case 15:
        break;
    case 1:
    case 6:
    case 12:
    case 18:
    case 20:
    case 21:
    case 22:
        s += Parameter("latitude_of_origin", p.m_dScaleOrRefLatitude, kAngle);
        s += Parameter("central_meridian", p.m_dCentralMeridian, kAngle);
        s += Parameter("scale_factor", p.m_projection_scale, kScale);
        if (ogc)
            s += Parameter("zone_width", p.m_zone_width, 1);
        if (p.m_ProjInt == 12)
            s += ",PARAMETER[\"denmark_area\"," + std::to_string(p.m_denmark_area) + "]";
        break;
    default:
        break;
    }
    return s;
}

bool BeginsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}
} // namespace

bool ParseWKT(const char* text, ProjectionParameters& parameters, std::string* name,
              std::string* projectionName)
{
    parameters.Init();
    std::string csName;
    std::string projection;

    WKTParser parser;
    if (text && *text)
        parser.ParseTree(text);

    bool haveName = false;
    const WKTNode* root = parser.GetRootNode();
    if (root && root->GetNodeType() == WKT_NODE_COMPD_CS)
    {
        csName = NodeText(root->GetChildNodeByIndex(0));
        haveName = true;
    }
    ProjectedFrame frame;
    const WKTNode* projcs = parser.FindFirstNodeType(WKT_NODE_PROJCS);
    if (projcs)
        projection = ReadProjected(projcs, haveName, csName, parameters, frame);

    if (const WKTNode* vertical = parser.FindFirstNodeType(WKT_NODE_VERT_DATUM))
    {
        std::string datum = NodeText(vertical->GetChildNodeByIndex(0));
        if (SameNoCase(datum, "Ellipsoid"))
            parameters.m_szVertDatumName[0] = '\0';
        else
            CopyName(parameters.m_szVertDatumName, datum);
    }

    if (name)
        *name = csName;
    if (projectionName)
        *projectionName = projection;
    Projections::ProjectionType type = Projections::NoProjection;
    bool known = frame.usable && !projection.empty() && GetProjectionType(projection.c_str(), type);
    if (frame.usable && !known && projcs)
        Refuse(projection.empty()
                   ? std::string("the projected system names no projection.")
                   : "the projection \"" + projection + "\" is not one this program can compute.");
    if (known && frame.primeMeridian != 0.0)
    {
        // Longitudes of the parameters count from the prime meridian; the
        // engine counts from Greenwich. The national grids computed by fixed
        // formulas or grids cannot be moved.
        switch (static_cast<int>(type))
        {
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 15:
        case 16:
        case 18:
            Refuse("the prime meridian is not Greenwich, which the projection \"" + projection +
                   "\" cannot take.");
            known = false;
            break;
        default:
            parameters.m_dCentralMeridian += frame.primeMeridian;
            parameters.m_lonOrigin += frame.primeMeridian;
            break;
        }
    }
    parameters.m_ProjInt = known ? type : Projections::NoProjection;
    return known;
}

void OutputWKT(WKTFormat format, const char* crsName, const ProjectionParameters* parameters,
               std::string& out, WKTDistUnit unit)
{
    if (!parameters)
        return;
    const ProjectionParameters& p = *parameters;
    const std::string name = crsName ? crsName : "";
    const bool ogc = format != WKT_ESRI;
    const bool compound = format == WKT_COMPOUND;
    const std::string datum = p.m_szDatumName;

    std::string s;
    if (compound)
        s += "COMPD_CS[" + Quoted(name) + ",PROJCS[" + Quoted("");
    else
        s += "PROJCS[" + Quoted(name);

    std::string geographic;
    std::string datumName = datum;
    if (!ogc)
    {
        geographic = "GCS_" + (BeginsWith(datum, "D_") ? datum.substr(2) : datum);
        if (!BeginsWith(datum, "D_"))
            datumName = "D_" + datum;
    }
    s += ",GEOGCS[" + Quoted(geographic) + ",DATUM[" + Quoted(datumName);
    // A sphere has no flattening; WKT writes its inverse as 0.
    double inverseFlattening = p.m_dF != 0.0 ? 1.0 / p.m_dF : 0.0;
    s += ",SPHEROID[" + Quoted(p.m_szEllipsoidName) + "," + Number(p.m_dA, 8) + "," +
         Number(inverseFlattening, 12) + "]";
    bool shifted = p.m_dDX != 0.0 || p.m_dDY != 0.0 || p.m_dDZ != 0.0 || p.m_dRX != 0.0 || p.m_dRY != 0.0 ||
                   p.m_dRZ != 0.0 || p.m_dK != 0.0 || p.m_dRotPtX != 0.0 || p.m_dRotPtY != 0.0 ||
                   p.m_dRotPtZ != 0.0;
    if (ogc && shifted)
    {
        s += ",TOWGS84[" + Number(p.m_dDX, 8) + "," + Number(p.m_dDY, 8) + "," + Number(p.m_dDZ, 8) + "," +
             Number(-p.m_dRX, 10) + "," + Number(-p.m_dRY, 10) + "," + Number(-p.m_dRZ, 10) + "," +
             Number(p.m_dK, 10);
        if (p.m_trans_method == 3)
            s +=
                "," + Number(p.m_dRotPtX, 10) + "," + Number(p.m_dRotPtY, 10) + "," + Number(p.m_dRotPtZ, 10);
        s += "]";
    }
    s += "],PRIMEM[\"Greenwich\",0]";
    s += compound ? ",UNIT[\"Radians\",1]" : ",UNIT[\"Degree\",0.0174532925199432955]";
    if (ogc)
        s += ",AXIS[\"Long\",East],AXIS[\"Lat\",North]";
    s += "]";

    std::string projection = GetProjectionName(p.m_ProjInt);
    if (!ogc)
    {
        if (p.m_ProjInt == Projections::Lambert_Conformal_Conic_2SP ||
            p.m_ProjInt == Projections::Lambert_Conformal_Conic_1SP)
            projection = "Lambert_Conformal_Conic";
        else if (p.m_ProjInt == Projections::Cassini_Soldner)
            projection = "Cassini";
        else if (p.m_ProjInt == Projections::Hotine_Oblique_Mercator)
            projection = "Hotine_Oblique_Mercator_Azimuth_Natural_Origin";
    }
    s += ",PROJECTION[" + Quoted(projection) + "]";
    s += ProjectionParameterText(p, format);

    double factor = 1.0;
    const char* unitName = "\"Meters\",1";
    if (unit == WKT_US_FEET)
    {
        factor = kUSFoot;
        unitName = "\"Foot_US\",0.304800609601219241";
    }
    else if (unit == WKT_INTL_FEET)
    {
        factor = kIntlFoot;
        unitName = "\"Foot\",0.3048";
    }
    int type = p.m_ProjInt;
    if (type < 8 || type > 11)
    {
        s += Parameter("false_easting", p.m_dFalseEastings / factor, kLinear);
        s += Parameter("false_northing", p.m_dFalseNorthings / factor, kLinear);
    }
    s += ",UNIT[" + std::string(unitName) + "]";
    if (ogc && p.m_epsg_code != -1)
        s += ",AUTHORITY[\"EPSG\"," + Quoted(std::to_string(p.m_epsg_code)) + "]";
    s += p.m_west_oriented ? ",AXIS[\"East\",West]" : ",AXIS[\"East\",East]";
    s += p.m_south_oriented ? ",AXIS[\"North\",South]" : ",AXIS[\"North\",North]";
    s += "]";

    if (compound)
    {
        s += ",VERT_CS[\"\",VERT_DATUM[";
        if (p.m_szVertDatumName[0] != '\0')
            s += Quoted(p.m_szVertDatumName) + ",2005]";
        else
            s += "\"Ellipsoid\",2002]";
        s += ",UNIT[\"Meters\",1],AXIS[\"Height\",Up]]]";
    }
    if (ogc)
        s += ";\n";
    out = s;
}
} // namespace Geoshift
