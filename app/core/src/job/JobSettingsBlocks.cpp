#include <core/job/IniValueReaders.h>
#include <core/job/Job.h>
#include <core/job/SettingsLineWriter.h>
#include <core/util/TextHelpers.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    w.Int("nz_circuit", nz_circuit);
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

    out += w.out;
}

int Job::ReadCoordinateSystemSetting(char* value, int /*size*/, const char* key)
{
    if (value == nullptr || key == nullptr)
        return 0;
    const char* v = value;
    const std::string k(key);
    auto is = [&k](const char* name) { return k == name; };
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
    if (is("datum_type"))
    {
        datum_type = is_sp27 = std::atoi(v);
        return 1;
    }
    if (is("is_sp27"))
    {
        datum_type = is_sp27 = std::atoi(v);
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
        CopyCut(grid_adjustment_path, sizeof grid_adjustment_path, v);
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

