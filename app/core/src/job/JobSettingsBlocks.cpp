#include <core/job/IniValueReaders.h>
#include <core/job/Job.h>
#include <core/job/SettingsLineWriter.h>
#include <core/util/TextHelpers.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <geoshift/ProjectionParameters.h>
#include <string>

namespace
{
struct RoadFileKey
{
    const char* key;
    char* Job::*member;
    bool designFile;
};

const RoadFileKey kRoadFileKeys[] = {
    {"rnfil", &Job::rnfil, false},
    {"clfil", &Job::clfil, false},
    {"refclfil", &Job::refclfil, false},
    {"masterclfil", &Job::masterclfil, false},
    {"profil", &Job::profil, false},
    {"tplfil", &Job::tplfil, false},
    {"tsffil", &Job::tsffil, false},
    {"tpsfil", &Job::tpsfil, false},
    {"supfil", &Job::supfil, true},
    {"tptfil", &Job::tptfil, true},
    {"tgtfil", &Job::tgtfil, true},
    {"sctfil", &Job::sctfil, false},
    {"fltfile", &Job::fltfile, false},
    {"grdfile", &Job::grdfile, false},
    {"rmfil", &Job::rmfil, false},
    {"hdivclleftfil", &Job::hdivclleftfil, false},
    {"hdivproleftfil", &Job::hdivproleftfil, false},
    {"hdivclrightfil", &Job::hdivclrightfil, false},
    {"hdivprorightfil", &Job::hdivprorightfil, false},
};

constexpr double kOffsetLimit = 98765432.1;

int32_t CutSheetKindFromSetting(long value)
{
    if (value < 0)
        return static_cast<int32_t>(-value);
    switch (value)
    {
    case 1:
        return 1;
    case 2:
        return 10;
    case 3:
        return 11;
    case 10:
        return 100;
    case 11:
        return 101;
    case 12:
        return 110;
    case 13:
        return 111;
    default:
        return 0;
    }
}
// Settings texts of the datum transformation methods.
const char* const kTransformationMethodTexts[] = {"Not Set", "7 Parameter Approx", "7 Parameter Strict",
                                                  "Molodenski Abridged", "Molodenski Badekas"};

const char* TransformationMethodText(int method)
{
    return method >= -1 && method <= 3 ? kTransformationMethodTexts[method + 1]
                                       : kTransformationMethodTexts[2];
}

// Any text that is not one of the methods gives the strict seven-parameter method.
int TransformationMethodFromText(const char* text)
{
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(text, kTransformationMethodTexts[i]) == 0)
            return i - 1;
    return 1;
}

void CopyName(char* target, std::size_t size, const char* text)
{
    std::snprintf(target, size, "%s", text);
}
} // namespace

void Job::WriteRoadSettings(std::string& out, int omitDesignFiles) const
{
    SettingsLineWriter w;
    for (const RoadFileKey& entry : kRoadFileKeys)
    {
        if (entry.designFile && omitDesignFiles != 0)
            continue;
        w.Text(entry.key, this->*entry.member, true);
    }
    w.Int("uHDivided", uHDivided);
    w.Int("nDividedUse", nDividedUse);
    w.Double("highway_div_off_left", "%.6f", highway_div_off_left);
    w.Double("highway_div_voff_left", "%.6f", highway_div_voff_left);
    w.Double("highway_div_off_right", "%.6f", highway_div_off_right);
    w.Double("highway_div_voff_right", "%.6f", highway_div_voff_right);
    w.Int("uApplySctsGaps", uApplySctsGaps);
    w.Int("uExtendScts", uExtendScts);
    w.Int("uCrossOverScts", uCrossOverScts);
    out += w.out;
}

int Job::ReadRoadSetting(char* value, int size, const char* key)
{
    if (value == nullptr || key == nullptr)
        return 0;
    for (const RoadFileKey& entry : kRoadFileKeys)
    {
        if (std::strcmp(key, entry.key) != 0)
            continue;
        if (IsValidIniPath(value, size, 0, 0) != 0)
            SetHeapString(&(this->*entry.member), value, true);
        return 1;
    }
    const std::string k(key);
    if (k == "uHDivided")
        uHDivided = ReadIniFlag(value, 0);
    else if (k == "uApplySctsGaps")
        uApplySctsGaps = ReadIniFlag(value, 0);
    else if (k == "uExtendScts")
        uExtendScts = ReadIniFlag(value, 0);
    else if (k == "uCrossOverScts")
        uCrossOverScts = ReadIniFlag(value, 0);
    else if (k == "nDividedUse")
        nDividedUse = static_cast<int32_t>(ReadIniInt(value, 0, 0, 4));
    else if (k == "highway_div_off_left")
        highway_div_off_left = ReadIniDouble(value, 0.0, -kOffsetLimit, kOffsetLimit);
    else if (k == "highway_div_voff_left")
        highway_div_voff_left = ReadIniDouble(value, 0.0, -kOffsetLimit, kOffsetLimit);
    else if (k == "highway_div_off_right")
        highway_div_off_right = ReadIniDouble(value, 0.0, -kOffsetLimit, kOffsetLimit);
    else if (k == "highway_div_voff_right")
        highway_div_voff_right = ReadIniDouble(value, 0.0, -kOffsetLimit, kOffsetLimit);
    else if (k == "loff_prefix")
        SetHeapString(&loff_prefix, value, true);
    else if (k == "roff_prefix")
        SetHeapString(&roff_prefix, value, true);
    else
        return 0;
    return 1;
}

void Job::WriteCoordinateSystemSettings(std::string& out) const
{
    SettingsLineWriter w;
    w.Int("geo_on", geo_on);
    w.Int("bGeotiffFile", bGeotiffFile);
    w.Int("store_gps_vectors", store_gps_vectors);
    w.Int("b_append_base_id_suffix", b_append_base_id_suffix != 0 ? 1 : 0);
    w.Int("bImpDXFDWGOpt", bImpDXFDWGOpt);
    w.Int("bDefCsv", bDefCsv);
    w.Int("zone27", zone27);
    w.Int("zone83", zone83);
    w.Int("zone3TM", zone3TM);
    w.Int("zoneNZCS", zoneNZCS);
    w.Int("zoneNTF", zoneNTF);
    w.Int("datum_type", is_sp27);
    w.Int("is_sp27", is_sp27);
    w.Int("rigid_on", rigid_on);
    w.Int("rotate_only", rotate_only);
    w.Int("use_controlfile", use_controlfile);
    w.Int("c_and_r", c_and_r);
    w.Int("use_slc", use_slc);
    w.Int("apply_gnd2grd", apply_gnd2grd);
    w.Int("apply_ts_auto_scale", apply_ts_auto_scale);
    w.Int("apply_grd2gnd", apply_grd2gnd);
    w.Double("project_scale_gps", "%.12f", project_scale_gps);
    w.Double("project_scale_ts", "%.12f", project_scale_ts);
    w.Double("project_scale_gps_north", "%.12f", project_point.GetNorth());
    w.Double("project_scale_gps_east", "%.12f", project_point.GetEast());
    if (project_point.GetNameChars() != nullptr && *project_point.GetNameChars() != '\0')
        w.Text("project_ptstr", project_point.GetNameChars(), false);
    w.Int("project_pt_gps_method", project_pt_gps_method);
    w.Line("m_gps_combined_scale_factor=", m_gps_combined_scale_factor.WriteSettingsText().c_str());
    w.Line("m_ts_combined_scale_factor=", m_ts_combined_scale_factor.WriteSettingsText().c_str());
    w.Int("is_north_azi", is_north_azi);
    w.Int("orient_stk_view_gps", orient_stk_view_gps);
    w.Int("orient_stk_view_ts", orient_stk_view_ts);
    w.Int("orient_stk_view_gps_adv", orient_stk_view_gps_adv);
    w.Int("orient_nav_view_gps", orient_nav_view_gps);
    w.Int("orient_nav_view_ts", orient_nav_view_ts);
    w.Int("orient_nav_view_gps_adv", orient_nav_view_gps_adv);
    w.Int("uazi_brg", uazi_brg);
    w.Int("uautomagndecl", uautomagndecl);
    w.Double("userenteredmagndecl", "%.14f", userenteredmagndecl);
    w.Text("grid_adjustment_path", grid_adjustment_path, false);
    w.Text("gsf_file", gsf_file, false);
    w.Int("uGeoid_Interp_Method", uGeoid_Interp_Method);
    w.Text("last_sys_file", last_sys_file, false);
    w.Text("crdsys_name", crdsys_name, false);
    w.Int("m_use_RTCM_hprojection", m_use_RTCM_hprojection);
    w.Int("m_use_RTCM_vprojection", m_use_RTCM_vprojection);
    w.Int("m_show_rtcm_projection_popups", m_show_rtcm_projection_popups);
    // The projection parameters are written only when the job holds them: writing never makes them.
    if (const ProjectionParameters* p = GetProjectionParameters())
    {
        w.Text("m_szDatumName", p->m_szDatumName, false);
        w.Text("m_szEllipsoidName", p->m_szEllipsoidName, false);
        w.Int("m_EllipsInt", p->m_EllipsInt);
        w.Double("m_dA", "%.8f", p->m_dA);
        w.Double("m_dF", "%.15f", p->m_dF);
        w.Double("m_dK", "%.10f", p->m_dK);
        w.Double("m_dDX", "%.8f", p->m_dDX);
        w.Double("m_dDY", "%.8f", p->m_dDY);
        w.Double("m_dDZ", "%.8f", p->m_dDZ);
        w.Double("m_dRX", "%.10f", p->m_dRX);
        w.Double("m_dRY", "%.10f", p->m_dRY);
        w.Double("m_dRZ", "%.10f", p->m_dRZ);
        w.Double("m_dRotPtX", "%.10f", p->m_dRotPtX);
        w.Double("m_dRotPtY", "%.10f", p->m_dRotPtY);
        w.Double("m_dRotPtZ", "%.10f", p->m_dRotPtZ);
        w.Int("m_ProjInt", static_cast<int>(p->m_ProjInt));
        w.Text("m_szProjName", p->GetProjectionName() != nullptr ? p->GetProjectionName() : "", false);
        w.Double("m_dFalseEastings", "%.8f", p->m_dFalseEastings);
        w.Double("m_dFalseNorthings", "%.8f", p->m_dFalseNorthings);
        w.Double("m_dCentralMeridian", "%.15f", p->m_dCentralMeridian);
        w.Double("m_dCentralOrNorthLatitude", "%.15f", p->m_dCentralOrNorthLatitude);
        w.Double("m_dScaleOrRefLatitude", "%.15f", p->m_dScaleOrRefLatitude);
        w.Double("m_dSkewOrSouthLatitude", "%.15f", p->m_dSkewOrSouthLatitude);
        w.Double("m_zone_width", "%.4f", p->m_zone_width);
        w.Double("m_projection_scale", "%.10f", p->m_projection_scale);
        w.Double("m_latOrigin", "%.15f", p->m_latOrigin);
        w.Double("m_lonOrigin", "%.15f", p->m_lonOrigin);
        const double t[11] = {p->m_T1, p->m_T2, p->m_T3, p->m_T4,  p->m_T5, p->m_T6,
                              p->m_T7, p->m_T8, p->m_T9, p->m_T10, p->m_T11};
        for (int i = 0; i < 11; ++i)
            w.Double(("m_T" + std::to_string(i + 1)).c_str(), "%.8f", t[i]);
        w.Int("m_bWGS84geoid", p->m_bWGS84geoid);
        w.Int("m_MGRS_row_advance", p->m_MGRS_row_advance);
        w.Int("m_denmark_area", p->m_denmark_area);
        w.Double("m_rectified_grid_angle", "%.15f", p->m_rectified_grid_angle);
        w.Text("m_trans_method", TransformationMethodText(p->m_trans_method), false);
        w.Int("m_adjustment_type", p->m_grid_params.m_gridKind);
    }
    w.Int("nz_circuit", nz_circuit);
    if (rigid_on == 2 && GetHelmertParameters() != nullptr)
    {
        const HelmertParameters& h = *GetHelmertParameters();
        w.Double("Helmert_Params.dX", "%.8f", h.dX);
        w.Double("Helmert_Params.dY", "%.8f", h.dY);
        w.Double("Helmert_Params.dZ", "%.8f", h.dZ);
        w.Double("Helmert_Params.rotX", "%.10f", h.rotX);
        w.Double("Helmert_Params.rotY", "%.10f", h.rotY);
        w.Double("Helmert_Params.rotZ", "%.10f", h.rotZ);
        w.Double("Helmert_Params.scale", "%.10f", h.scale);
    }
    w.Int("store_slope_cut", store_slope_cut);
    w.Int("store_slope_cut_reference", store_slope_cut_reference);
    w.Int("store_slope_cut_grd_only", store_slope_cut_grd_only);
    w.Int("store_slope_cut_both_sides", store_slope_cut_both_sides);
    w.Text("loff_prefix", loff_prefix, true);
    w.Text("roff_prefix", roff_prefix, true);
    w.Int("store_slope_cut_add_offset2grdid", store_slope_cut_add_offset2grdid);
    w.Int("store_slope_cut_stkroad", store_slope_cut_stkroad);
    w.Int("incl_progr_rep", incl_progr_rep);
    w.Int("incl_progr_rep_stkroad", incl_progr_rep_stkroad);
    w.Double("sim_lat", "%.12f", sim_lat);
    w.Double("sim_lon", "%.12f", sim_lon);
    w.Double("sim_elv", "%.5f", sim_elv);
    if (const CachedCoordinateSystem* c = GetCachedCoordinateSystem())
    {
        w.Wide("cached_crdsys_name", c->crdsys_name);
        w.Wide("cached_proj_params_m_szDatumName", c->datum_name);
        w.Int("cached_is_sp27", c->is_sp27);
        w.Wide("cached_grid_adjustment_path", c->grid_adjustment_path);
        w.Int("cached_proj_params_m_MGRS_row_advance", c->mgrs_row_advance);
        w.Int("cached_m_apply_base_translation", c->apply_base_translation);
        w.Int("cached_apply_grd2gnd", c->apply_grd2gnd);
        w.Double("cached_project_scale_gps", "%.12f", c->project_scale_gps);
        w.Line("cached_m_gps_combined_scale_factor=",
               c->gps_combined_scale_factor.WriteSettingsText().c_str());
        w.Wide("cached_loc_name_rtk", c->loc_name_rtk);
        w.Wide("cached_align_gsf_file", c->align_gsf_file);
        w.Wide("cached_gsf_file", c->gsf_file);
    }

    out += w.out;
}

int Job::ReadCoordinateSystemSetting(char* value, int /*size*/, const char* key)
{
    if (value == nullptr || key == nullptr)
        return 0;
    const char* v = value;
    const std::string k(key);
    auto is = [&k](const char* name) { return k == name; };
    if (ReadProjectionSetting(v, k))
        return 1;
    if (k.rfind("Helmert_Params", 0) == 0)
        return ReadHelmertSetting(v, k);
    if (k.rfind("cached_", 0) == 0)
        return ReadCachedSetting(v, k);
    if (is("geo_on"))
    {
        geo_on = std::atoi(v);
        return 1;
    }
    if (is("bGeotiffFile"))
    {
        {
            const int n = std::atoi(v);
            bGeotiffFile = n == 0 || n == 1 ? n : 1;
        }
        return 1;
    }
    if (is("store_gps_vectors"))
    {
        {
            const int n = std::atoi(v);
            store_gps_vectors = n == 0 || n == 1 ? n : 1;
        }
        return 1;
    }
    if (is("b_append_base_id_suffix"))
    {
        b_append_base_id_suffix = std::atoi(v) != 0 ? 1 : 0;
        return 1;
    }
    if (is("bImpDXFDWGOpt"))
    {
        bImpDXFDWGOpt = ReadIniFlag(v, 1);
        return 1;
    }
    if (is("bDefCsv"))
    {
        {
            const int n = std::atoi(v);
            bDefCsv = n == 0 || n == 1 ? n : 1;
        }
        return 1;
    }
    if (is("zone27"))
    {
        zone27 = std::atoi(v);
        return 1;
    }
    if (is("zone83"))
    {
        zone83 = std::atoi(v);
        return 1;
    }
    if (is("zone3TM"))
    {
        zone3TM = std::atoi(v);
        return 1;
    }
    if (is("zoneNZCS"))
    {
        zoneNZCS = std::atoi(v);
        return 1;
    }
    if (is("zoneNTF"))
    {
        zoneNTF = std::atoi(v);
        return 1;
    }
    if (is("datum_type") || is("is_sp27"))
    {
        datum_type = is_sp27 = std::atoi(v);
        // Systems from code 4 on (but 10) are described by projection parameters.
        if (is_sp27 >= 4 && is_sp27 != 10)
            GetOrCreateProjectionParameters();
        return 1;
    }
    if (is("rigid_on"))
    {
        rigid_on = static_cast<int32_t>(ReadIniInt(v, 0, -1, 2));
        return 1;
    }
    if (is("rotate_only"))
    {
        rotate_only = std::atoi(v);
        return 1;
    }
    if (is("use_controlfile"))
    {
        use_controlfile = std::atoi(v);
        return 1;
    }
    if (is("c_and_r"))
    {
        c_and_r = std::atoi(v);
        return 1;
    }
    if (is("use_slc"))
    {
        use_slc = std::atoi(v);
        return 1;
    }
    if (is("apply_gnd2grd"))
    {
        {
            apply_gnd2grd = std::atoi(v);
            apply_gnd2grd_read = 1;
        }
        return 1;
    }
    if (is("apply_ts_auto_scale"))
    {
        apply_ts_auto_scale = std::atoi(v);
        return 1;
    }
    if (is("apply_grd2gnd"))
    {
        apply_grd2gnd = std::atoi(v);
        return 1;
    }
    if (is("project_scale_gps"))
    {
        project_scale_gps = std::atof(v);
        return 1;
    }
    if (is("project_scale_ts"))
    {
        project_scale_ts = std::atof(v);
        return 1;
    }
    if (is("project_pt_gps_method"))
    {
        project_pt_gps_method = std::atoi(v);
        return 1;
    }
    if (is("is_north_azi"))
    {
        is_north_azi = static_cast<int32_t>(ReadIniInt(v, 1, 0, 3));
        return 1;
    }
    if (is("orient_stk_view_gps"))
    {
        orient_stk_view_gps = std::atoi(v);
        return 1;
    }
    if (is("orient_stk_view_ts"))
    {
        orient_stk_view_ts = std::atoi(v);
        return 1;
    }
    if (is("orient_stk_view_gps_adv"))
    {
        {
            const int n = std::atoi(v);
            orient_stk_view_gps_adv = n == 1 || n == 2 ? n : 0;
        }
        return 1;
    }
    if (is("orient_nav_view_gps"))
    {
        orient_nav_view_gps = std::atoi(v);
        return 1;
    }
    if (is("orient_nav_view_ts"))
    {
        orient_nav_view_ts = std::atoi(v);
        return 1;
    }
    if (is("orient_nav_view_gps_adv"))
    {
        {
            const int n = std::atoi(v);
            orient_nav_view_gps_adv = n == 1 || n == 2 ? n : 0;
        }
        return 1;
    }
    if (is("uazi_brg"))
    {
        uazi_brg = std::atoi(v) & 0xFF;
        return 1;
    }
    if (is("uautomagndecl"))
    {
        uautomagndecl = std::atoi(v) & 0xFF;
        return 1;
    }
    if (is("userenteredmagndecl"))
    {
        userenteredmagndecl = std::atof(v);
        return 1;
    }
    if (is("grid_adjustment_path"))
    {
        SetGridAdjustmentPath(grid_adjustment_path, sizeof grid_adjustment_path, v);
        return 1;
    }
    if (is("gsf_file"))
    {
        CopyCut(gsf_file, sizeof gsf_file, v);
        return 1;
    }
    if (is("uGeoid_Interp_Method"))
    {
        uGeoid_Interp_Method = std::atoi(v);
        return 1;
    }
    if (is("last_sys_file"))
    {
        CopyCut(last_sys_file, sizeof last_sys_file, v);
        return 1;
    }
    if (is("crdsys_name"))
    {
        CopyCut(crdsys_name, sizeof crdsys_name, v);
        return 1;
    }
    if (is("m_use_RTCM_hprojection"))
    {
        m_use_RTCM_hprojection = std::atoi(v);
        return 1;
    }
    if (is("m_use_RTCM_vprojection"))
    {
        m_use_RTCM_vprojection = std::atoi(v);
        return 1;
    }
    if (is("m_show_rtcm_projection_popups"))
    {
        m_show_rtcm_projection_popups = std::atoi(v);
        return 1;
    }
    if (is("nz_circuit"))
    {
        nz_circuit = std::atoi(v);
        return 1;
    }
    if (is("store_slope_cut"))
    {
        store_slope_cut = std::atoi(v);
        return 1;
    }
    if (is("store_slope_cut_reference"))
    {
        store_slope_cut_reference = std::atoi(v);
        return 1;
    }
    if (is("store_slope_cut_grd_only"))
    {
        store_slope_cut_grd_only = std::atoi(v);
        return 1;
    }
    if (is("store_slope_cut_both_sides"))
    {
        store_slope_cut_both_sides = std::atoi(v);
        return 1;
    }
    if (is("store_slope_cut_add_offset2grdid"))
    {
        store_slope_cut_add_offset2grdid = std::atoi(v);
        return 1;
    }
    if (is("store_slope_cut_stkroad"))
    {
        store_slope_cut_stkroad = std::atoi(v) & 0xFF;
        return 1;
    }
    if (is("incl_progr_rep"))
    {
        incl_progr_rep = std::atoi(v);
        return 1;
    }
    if (is("incl_progr_rep_stkroad"))
    {
        incl_progr_rep_stkroad = std::atoi(v);
        return 1;
    }
    if (is("sim_lat"))
    {
        sim_lat = std::atof(v);
        return 1;
    }
    if (is("sim_lon"))
    {
        sim_lon = std::atof(v);
        return 1;
    }
    if (is("sim_elv"))
    {
        sim_elv = std::atof(v);
        return 1;
    }
    if (is("project_scale_gps_north"))
    {
        project_point.SetAxisValue(std::atof(v), 1, false);
        return 1;
    }
    if (is("project_scale_gps_east"))
    {
        project_point.SetAxisValue(std::atof(v), 0, false);
        return 1;
    }
    if (is("project_ptstr"))
    {
        std::string name(v, strnlen(v, 255));
        project_point.SetNameChars(name.c_str());
        return 1;
    }
    if (is("m_gps_combined_scale_factor"))
    {
        m_gps_combined_scale_factor.ReadSettingsText(v);
        return 1;
    }
    if (is("m_ts_combined_scale_factor"))
    {
        m_ts_combined_scale_factor.ReadSettingsText(v);
        return 1;
    }
    if (is("cutsheet_type"))
    {
        cutsheet_kind = CutSheetKindFromSetting(std::atol(v));
        return 1;
    }
    if (is("flctpt"))
    {
        SetHeapStringOrFree(&flctpt, v);
        return 1;
    }
    if (is("flctcl"))
    {
        SetHeapStringOrFree(&flctcl, v);
        return 1;
    }
    if (is("repfil"))
    {
        SetHeapStringOrFree(&repfil, v);
        return 1;
    }
    if (is("flctgrd"))
    {
        SetHeapStringOrFree(&flctgrd, v);
        return 1;
    }
    if (is("flctsts"))
    {
        SetHeapStringOrFree(&flctsts, v);
        return 1;
    }
    return 0;
}

void SetGridAdjustmentPath(char* target, std::size_t size, const char* text)
{
    if (target == nullptr || size == 0)
        return;
    std::string path = text != nullptr ? text : "";
    for (const char* name : {"_lat.grd", "_lon.grd", "_h.grd", "_n.grd", "_e.grd", "_z.grd", "_*.grd"})
        if (path.find(name) != std::string::npos)
        {
            path.erase(path.rfind('_'));
            break;
        }
    std::snprintf(target, size, "%s", path.c_str());
}

int Job::ReadProjectionSetting(const char* v, const std::string& k)
{
    if (k.rfind("m_", 0) != 0)
        return 0;
    struct DoubleKey
    {
        const char* key;
        double ProjectionParameters::*member;
    };
    static const DoubleKey doubles[] = {
        {"m_dA", &ProjectionParameters::m_dA},
        {"m_dF", &ProjectionParameters::m_dF},
        {"m_dK", &ProjectionParameters::m_dK},
        {"m_dDX", &ProjectionParameters::m_dDX},
        {"m_dDY", &ProjectionParameters::m_dDY},
        {"m_dDZ", &ProjectionParameters::m_dDZ},
        {"m_dRX", &ProjectionParameters::m_dRX},
        {"m_dRY", &ProjectionParameters::m_dRY},
        {"m_dRZ", &ProjectionParameters::m_dRZ},
        {"m_dRotPtX", &ProjectionParameters::m_dRotPtX},
        {"m_dRotPtY", &ProjectionParameters::m_dRotPtY},
        {"m_dRotPtZ", &ProjectionParameters::m_dRotPtZ},
        {"m_dFalseEastings", &ProjectionParameters::m_dFalseEastings},
        {"m_dFalseNorthings", &ProjectionParameters::m_dFalseNorthings},
        {"m_dCentralMeridian", &ProjectionParameters::m_dCentralMeridian},
        {"m_dCentralOrNorthLatitude", &ProjectionParameters::m_dCentralOrNorthLatitude},
        {"m_dScaleOrRefLatitude", &ProjectionParameters::m_dScaleOrRefLatitude},
        {"m_dSkewOrSouthLatitude", &ProjectionParameters::m_dSkewOrSouthLatitude},
        {"m_zone_width", &ProjectionParameters::m_zone_width},
        {"m_projection_scale", &ProjectionParameters::m_projection_scale},
        {"m_latOrigin", &ProjectionParameters::m_latOrigin},
        {"m_lonOrigin", &ProjectionParameters::m_lonOrigin},
        {"m_T1", &ProjectionParameters::m_T1},
        {"m_T2", &ProjectionParameters::m_T2},
        {"m_T3", &ProjectionParameters::m_T3},
        {"m_T4", &ProjectionParameters::m_T4},
        {"m_T5", &ProjectionParameters::m_T5},
        {"m_T6", &ProjectionParameters::m_T6},
        {"m_T7", &ProjectionParameters::m_T7},
        {"m_T8", &ProjectionParameters::m_T8},
        {"m_T9", &ProjectionParameters::m_T9},
        {"m_T10", &ProjectionParameters::m_T10},
        {"m_T11", &ProjectionParameters::m_T11},
        {"m_rectified_grid_angle", &ProjectionParameters::m_rectified_grid_angle},
    };
    struct IntKey
    {
        const char* key;
        int ProjectionParameters::*member;
    };
    static const IntKey ints[] = {
        {"m_EllipsInt", &ProjectionParameters::m_EllipsInt},
        {"m_bWGS84geoid", &ProjectionParameters::m_bWGS84geoid},
        {"m_MGRS_row_advance", &ProjectionParameters::m_MGRS_row_advance},
        {"m_denmark_area", &ProjectionParameters::m_denmark_area},
    };
    for (const DoubleKey& d : doubles)
        if (k == d.key)
        {
            GetOrCreateProjectionParameters()->*d.member = std::atof(v);
            return 1;
        }
    for (const IntKey& i : ints)
        if (k == i.key)
        {
            GetOrCreateProjectionParameters()->*i.member = std::atoi(v);
            return 1;
        }
    if (k == "m_szDatumName" || k == "m_szEllipsoidName")
    {
        ProjectionParameters* p = GetOrCreateProjectionParameters();
        char* target = k == "m_szDatumName" ? p->m_szDatumName : p->m_szEllipsoidName;
        CopyName(target, ProjectionParameters::NAME_LENGTH + 1, v);
        return 1;
    }
    if (k == "m_ProjInt")
    {
        ProjectionParameters* p = GetOrCreateProjectionParameters();
        const int n = std::atoi(v);
        if (n >= 0 && n <= 24)
            p->m_ProjInt = static_cast<Projections::ProjectionType>(n);
        return 1;
    }
    if (k == "m_szProjName")
    {
        GetOrCreateProjectionParameters()->SetProjectionType(v);
        return 1;
    }
    if (k == "m_trans_method")
    {
        GetOrCreateProjectionParameters()->m_trans_method = TransformationMethodFromText(v);
        return 1;
    }
    if (k == "m_adjustment_type")
    {
        GetOrCreateProjectionParameters()->m_grid_params.m_gridKind = std::atoi(v);
        return 1;
    }
    return 0;
}

int Job::ReadHelmertSetting(const char* v, const std::string& k)
{
    static const std::pair<const char*, double HelmertParameters::*> keys[] = {
        {"Helmert_Params.dX", &HelmertParameters::dX},
        {"Helmert_Params.dY", &HelmertParameters::dY},
        {"Helmert_Params.dZ", &HelmertParameters::dZ},
        {"Helmert_Params.rotX", &HelmertParameters::rotX},
        {"Helmert_Params.rotY", &HelmertParameters::rotY},
        {"Helmert_Params.rotZ", &HelmertParameters::rotZ},
        {"Helmert_Params.scale", &HelmertParameters::scale},
    };
    for (const auto& [key, member] : keys)
        if (k == key)
        {
            HelmertParameters* h = EnsureHelmertParameters();
            if (h == nullptr)
                return 0;
            h->*member = std::atof(v);
            return 1;
        }
    return 0;
}

int Job::ReadCachedSetting(const char* v, const std::string& k)
{
    String text;
    text.AssignUTF8(v);
    if (k == "cached_crdsys_name")
    {
        EnsureCachedCoordinateSystem()->crdsys_name = text;
        return 1;
    }
    if (k == "cached_proj_params_m_szDatumName")
    {
        EnsureCachedCoordinateSystem()->datum_name = text;
        return 1;
    }
    // The other cached keys belong to a record begun by one of the two above.
    CachedCoordinateSystem* c = m_cached_crdsys.get();
    if (c == nullptr)
        return 0;
    if (k == "cached_is_sp27")
        c->is_sp27 = std::atoi(v);
    else if (k == "cached_grid_adjustment_path")
        c->grid_adjustment_path = text;
    else if (k == "cached_proj_params_m_MGRS_row_advance")
        c->mgrs_row_advance = std::atoi(v);
    else if (k == "cached_m_apply_base_translation")
        c->apply_base_translation = std::atoi(v);
    else if (k == "cached_apply_grd2gnd")
        c->apply_grd2gnd = std::atoi(v);
    else if (k == "cached_project_scale_gps")
        c->project_scale_gps = std::atof(v);
    else if (k == "cached_m_gps_combined_scale_factor")
        c->gps_combined_scale_factor.ReadSettingsText(v);
    else if (k == "cached_loc_name_rtk")
        c->loc_name_rtk = text;
    else if (k == "cached_align_gsf_file")
        c->align_gsf_file = text;
    else if (k == "cached_gsf_file")
        c->gsf_file = text;
    else
        return 0;
    return 1;
}

CachedCoordinateSystem* Job::EnsureCachedCoordinateSystem()
{
    if (!m_cached_crdsys)
        m_cached_crdsys = std::make_unique<CachedCoordinateSystem>();
    return m_cached_crdsys.get();
}

void Job::RestoreCachedCoordinateSystem(const CachedCoordinateSystem& cached)
{
    m_rtcm3_projection_in_use = false;
    CStringToChars(cached.crdsys_name, crdsys_name, sizeof crdsys_name);
    char datum[ProjectionParameters::NAME_LENGTH + 1];
    CStringToChars(cached.datum_name, datum, sizeof datum);
    CopyName(GetOrCreateProjectionParameters()->m_szDatumName, sizeof datum, datum);
    datum_type = is_sp27 = cached.is_sp27;
    char path[260];
    CStringToChars(cached.grid_adjustment_path, path, sizeof path);
    SetGridAdjustmentPath(grid_adjustment_path, sizeof grid_adjustment_path, path);
    GetOrCreateProjectionParameters()->m_MGRS_row_advance = cached.mgrs_row_advance;
    m_apply_base_translation = cached.apply_base_translation;
    apply_grd2gnd = cached.apply_grd2gnd;
    project_scale_gps = cached.project_scale_gps;
    m_gps_combined_scale_factor = cached.gps_combined_scale_factor;
    m_gps_combined_scale_factor.SetOwner(this);
    CStringToChars(cached.loc_name_rtk, loc_name_rtk, sizeof loc_name_rtk);
    CStringToChars(cached.align_gsf_file, align_gsf_file, sizeof align_gsf_file);
    CStringToChars(cached.gsf_file, gsf_file, sizeof gsf_file);
}

void Job::StopUsingRTCM3Projection()
{
    if (m_cached_crdsys)
    {
        RestoreCachedCoordinateSystem(*m_cached_crdsys);
        m_cached_crdsys.reset();
    }
    m_rtcm3_projection_in_use = false;
    if (ProjectionParameters* p = GetProjectionParameters())
        p->m_grid_params = GridParameters();
    ParseCoordinateSystemName();
    InitGeodetic();
    write_ini(this, 0, 0);
}
