#include <algorithm>
#include <basekit/DebugLog.h>
#include <cmath>
#include <core/job/IniValueReaders.h>
#include <core/job/Job.h>
#include <core/job/SettingsLineWriter.h>
#include <core/points/CrdFile.h>
#include <core/util/SystemUtilities.h>
#include <core/util/TextHelpers.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <devcore/GPSOptionTexts.h>
#include <fstream>
#include <functional>
#include <platform/Folders.h>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>


namespace
{
bool IsNameEmpty(const PointId& id)
{
    const char* name = id.GetNameChars();
    return name == nullptr || *name == '\0';
}

// The value of "cutsheet_type": the reuse setting decides whether the kind code is kept at all.
int32_t CutSheetTypeValue(const Job& job)
{
    switch (job.use_last_cutsheets)
    {
    case 2:
    case 3:
        return -11111;
    case 1:
        return job.cutsheet_kind > 0 ? -job.cutsheet_kind : job.cutsheet_kind;
    default:
        return 0;
    }
}

// Fresh cut-sheet file names beside the coordinate file, stamped with today's date.
void RenewCutSheetNames(Job& job)
{
    if (job.crdfile == nullptr)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "_%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900);
    char folder[1024];
    char base[1024];
    CStringToChars(GetFolderOfPath(String(job.crdfile)), folder, sizeof folder);
    CStringToChars(GetFileBaseName(String(job.crdfile)), base, sizeof base);
    const char* extension = job.bDefCsv != 0 ? ".csv" : ".txt";
    const char* endings[] = {"-PT", "-CL", "-SL", "-GRD", "-STS"};
    char** targets[] = {&job.flctpt, &job.flctcl, &job.repfil, &job.flctgrd, &job.flctsts};
    for (int i = 0; i < 5; ++i)
    {
        const std::string name = std::string(folder) + base + suffix + endings[i] + extension;
        SetHeapString(targets[i], name.c_str(), true);
    }
}

std::string WorkingCopyPath()
{
    return Folders::SystemFolder() + "/$zyvant$.ini";
}

std::string ProgramCopyPath()
{
    return Folders::DataRoot() + "/zyvant.ini";
}
} // namespace

void SetHeapStringOrFree(char** holder, const char* value)
{
    if (value == nullptr || *value == '\0')
        FreeHeapString(holder);
    else
        SetHeapString(holder, value, true);
}

void SettingsLineWriter::Int(const char* key, int64_t value)
{
    out += key;
    out += '=';
    out += std::to_string(value);
    out += '\n';
}

void SettingsLineWriter::Double(const char* key, const char* format, double value)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += key;
    out += '=';
    out += buffer;
    out += '\n';
}

void SettingsLineWriter::Text(const char* key, const char* text, bool whenSet)
{
    if (whenSet && (text == nullptr || *text == '\0'))
        return;
    out += key;
    out += '=';
    if (text != nullptr)
        out.append(text, std::strcspn(text, "\r\n"));
    out += '\n';
}

void SettingsLineWriter::Wide(const char* key, const String& text)
{
    std::string narrow(text.Length() * 4 + 1, '\0');
    CStringToChars(text, narrow.data(), static_cast<int>(narrow.size()));
    Text(key, narrow.c_str(), false);
}

void SettingsLineWriter::Char(const char* key, char value)
{
    out += key;
    out += '=';
    if (value != '\0' && value != '\n' && value != '\r')
        out += value;
    out += '\n';
}

void SettingsLineWriter::Line(const char* prefix, const char* text)
{
    out += prefix;
    if (text != nullptr)
        out.append(text, std::strcspn(text, "\r\n"));
    out += '\n';
}

namespace
{
void ReadLaserKey(LaserSettings& laser, const std::string& key, const char* v)
{
    if (key == "laser_autotrig")
        laser.laser_autotrig = std::atoi(v);
    else if (key == "laser_autogpsupdate")
        laser.laser_autogpsupdate = std::atoi(v);
    else if (key == "laser_ignore_vertical")
        laser.laser_ignore_vertical = std::atoi(v);
    else if (key == "laser_hgt")
        laser.laser_hgt = std::atof(v);
    else if (key == "target_hgt")
        laser.target_hgt = std::atof(v);
    else if (key == "laser_azi")
        laser.laser_azi = std::atof(v);
    else if (key == "laser_type_index")
        laser.laser_type_index = std::atoi(v);
    else if (key == "laser_num_shots_to_avg")
        laser.laser_num_shots_to_avg = std::atoi(v);
    else if (key == "laser_port_num")
        laser.laser_port_num = std::atoi(v);
    else if (key == "laser_baud_index")
        laser.laser_baud_index = std::atoi(v);
    else if (key == "laser_parity_index")
        laser.laser_parity_index = std::atoi(v);
    else if (key == "laser_stopbits_index")
        laser.laser_stopbits_index = std::atoi(v);
    else if (key == "laser_databits_index")
        laser.laser_databits_index = std::atoi(v);
    else if (key == "laser_bt_address")
        CopyCut(laser.laser_bt_address, sizeof laser.laser_bt_address, v);
    else if (key == "laser_port_type")
        laser.laser_port_type = std::atoi(v);
    else if (key == "laser_connection_type")
        laser.laser_connection_type = std::atoi(v);
}

void ReadDepthKey(DepthSounderSettings& depth, const std::string& key, const char* v)
{
    if (key == "depth_type_index")
        depth.depth_type_index = std::atoi(v);
    else if (key == "depth_unit_mode")
        depth.depth_unit_mode = std::atoi(v);
    else if (key == "depth_freq_mode")
        depth.depth_freq_mode = std::atoi(v);
    else if (key == "depth_water_elevation")
        depth.depth_water_elevation = std::atof(v);
    else if (key == "depth_use_water_elevation")
        depth.depth_use_water_elevation = std::atoi(v);
    else if (key == "depth_port_num")
        depth.depth_port_num = std::atoi(v);
    else if (key == "depth_baud_index")
        depth.depth_baud_index = std::atoi(v);
    else if (key == "depth_parity_index")
        depth.depth_parity_index = std::atoi(v);
    else if (key == "depth_stopbits_index")
        depth.depth_stopbits_index = std::atoi(v);
    else if (key == "depth_databits_index")
        depth.depth_databits_index = std::atoi(v);
    else if (key == "depth_bt_address")
        CopyCut(depth.depth_bt_address, sizeof depth.depth_bt_address, v);
    else if (key == "depth_port_type")
        depth.depth_port_type = std::atoi(v);
    else if (key == "depth_connection_type")
        depth.depth_connection_type = std::atoi(v);
    else if (key == "depth_min_quality")
        depth.depth_min_quality = std::atoi(v);
}
} // namespace

bool WriteSettingsFileAtomically(const std::string& path, const std::string& content)
{
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    written = std::fflush(file) == 0 && written;
    written = fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::string FormatProgramSettings(Job& job, int omitDesignFiles)
{
    SettingsLineWriter w;
    const LaserSettings* laserRecord = job.GetLaserSettings();
    const DepthSounderSettings* depthRecord = job.GetDepthSounderSettings();
    const LightBarSettings* lightRecord = job.GetLightBarSettings();
    // 1
    w.Int("is_metric", job.is_metric);
    w.Int("note_on", job.note_on);
    w.Int("new_format", job.new_format);
    w.Text("crdfile", job.crdfile, true);
    w.Text("job_name", job.job_name, true);
    w.Text("previous_job_name", job.previous_job_name, true);
    w.Text("controlfile", job.controlfile, true);
    // 2
    w.Double("stake_diff", "%.4f", job.stake_diff);
    w.Double("stake_diff_proximity", "%.4f", job.stake_diff_proximity);
    w.Double("navigate_diff", "%.4f", job.navigate_diff);
    w.Double("shp_dist_diff", "%.4f", job.shp_dist_diff);
    w.Double("shp_defl_ang_diff", "%.6f", job.shp_defl_ang_diff);
    // 3
    {
        // The selection writes its whole line; the file holds the value after the key.
        const String written = InstrumentSelection::Current().Write();
        std::string line;
        for (const wchar_t* c = written.c_str(); *c != L'\0'; ++c)
            line += static_cast<char>(*c); // the line is plain ASCII: the key and numbers
        const std::string key = "g_inst_type=";
        if (line.compare(0, key.size(), key) == 0)
            line.erase(0, key.size());
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        w.Line("g_inst_type=", line.c_str());
    }
    // 4
    w.Int("UsePopupKeyboard", UsePopupKeyboard);
    w.Int("AngleOnlyStopReminder", AngleOnlyStopReminder);
    w.Int("BPRecordFailureStopReminder", BPRecordFailureStopReminder);
    w.Int("SetAngleAndReadPreferredStopReminder", SetAngleAndReadPreferredStopReminder);
    w.Int("WarnRTCMProjReceivedReminder", WarnRTCMProjReceivedReminder);
    // 5
    w.Int("auto_type", job.auto_type);
    w.Double("auto_valXY", "%f", job.auto_valXY);
    w.Double("auto_valZ", "%f", job.auto_valZ);
    w.Double("auto_valTime", "%f", job.auto_valTime);
    w.Double("auto_valTimeTol", "%f", job.auto_valTimeTol);
    w.Double("auto_valDistTol", "%f", job.auto_valDistTol);
    w.Int("auto_maxstop", job.auto_maxstop);
    w.Int("UseLaserInABI", job.UseLaserInABI);
    w.Int("auto_maxstop_pts", job.auto_maxstop_pts);
    w.Int("ashtech_dynamics", job.ashtech_dynamics);
    w.Int("fast_cpd", job.fast_cpd);
    // 6
    w.Wide("m_min_solution_type",
           GetGPSSolutionTypeString(static_cast<GPSSolutionType>(job.m_min_solution_type)));
    w.Int("verified_fix_only_", job.verified_fix_only_);
    w.Int("surefix_only", job.surefix_only);
    w.Int("mpath", job.mpath);
    w.Int("rms_on", job.rms_on);
    w.Int("rh_on", job.rh_on);
    w.Int("showcodelistdesc", job.showcodelistdesc);
    w.Int("time_on", job.time_on);
    w.Int("m_note_scale_per_point", job.m_note_scale_per_point);
    w.Int("g_bUseSound", g_bUseSound);
    w.Int("after_reading_trackstat", job.after_reading_trackstat);
    w.Int("bDoHeartbeat", job.bDoHeartbeat);
    w.Int("bdisplaysunposition", job.bdisplaysunposition);
    w.Int("is_optical_communication", job.is_optical_communication);
    w.Int("bSendStationSetup", job.bSendStationSetup);
    w.Int("bWarnDuplicateShot", job.bWarnDuplicateShot);
    w.Int("bShowAdvBacksight", job.bShowAdvBacksight);
    // 7
    w.Double("m_mp_latitude", "%.12f", job.m_mp_latitude);
    w.Double("m_mp_longitude", "%.12f", job.m_mp_longitude);
    w.Double("m_mp_elv", "%.5f", job.m_mp_elv);
    w.Int("m_mp_period_len", job.m_mp_period_len);
    w.Int("m_mp_hour_start", job.m_mp_hour_start);
    w.Double("m_mp_elv_mask", "%.12f", job.m_mp_elv_mask);
    w.Int("m_mp_data_granularity", job.m_mp_data_granularity);
    for (const Coord& obstruction : job.m_mp_obstructions)
    {
        char pair[128];
        std::snprintf(pair, sizeof pair, "%.12f,%.12f", obstruction.x, obstruction.y);
        w.Text("m_mp_obstructions", pair, false);
    }
    // 8
    w.Double("m_ts_gridifier_delta", "%.12f", job.m_ts_gridifier_delta);
    w.Double("m_ts_gridifier_min_dist", "%.12f", job.m_ts_gridifier_min_dist);
    w.Double("m_ts_gridifier_max_dist", "%.12f", job.m_ts_gridifier_max_dist);
    w.Double("m_ts_gridifier_diff_dist", "%.12f", job.m_ts_gridifier_diff_dist);
    w.Int("m_ts_gridifier_is_topo", job.m_ts_gridifier_is_topo);
    // 9
    w.Int("m_tile_image_map_is_active", job.m_tile_image_map_is_active);
    w.Int("m_tile_image_map_tile_provider", job.m_tile_image_map_tile_provider);
    w.Int("m_tile_image_map_layer", job.m_tile_image_map_layer);
    w.Int("m_tile_image_map_dimension", job.m_tile_image_map_dimension);
    w.Int("m_tile_image_map_format", job.m_tile_image_map_format);
    w.Wide("m_tile_image_map_wms_url", job.m_tile_image_map_wms_url);
    w.Wide("m_tile_image_map_wms_url_dcp", job.m_tile_image_map_wms_url_dcp);
    w.Wide("m_tile_image_map_wms_layer", job.m_tile_image_map_wms_layer);
    w.Wide("m_tile_image_map_tms_tile_map.name", job.m_tile_image_map_tms_tile_map.name);
    w.Wide("m_tile_image_map_tms_tile_map.baseUrl", job.m_tile_image_map_tms_tile_map.baseUrl);
    w.Int("m_tile_image_map_tms_tile_map.dimension", job.m_tile_image_map_tms_tile_map.dimension);
    w.Int("m_tile_image_map_tms_tile_map.format", job.m_tile_image_map_tms_tile_map.format);
    w.Int("m_tile_image_map_tms_tile_map.maxZoom", job.m_tile_image_map_tms_tile_map.maxZoom);
    w.Int("m_tile_image_map_tms_tile_map.minZoom", job.m_tile_image_map_tms_tile_map.minZoom);
    w.Wide("m_tile_image_map_wmts_layer.title", job.m_tile_image_map_wmts_layer.title);
    w.Wide("m_tile_image_map_wmts_layer.identifier", job.m_tile_image_map_wmts_layer.identifier);
    w.Wide("m_tile_image_map_wmts_layer.baseUrl", job.m_tile_image_map_wmts_layer.baseUrl);
    w.Wide("m_tile_image_map_wmts_layer.style", job.m_tile_image_map_wmts_layer.style);
    w.Int("m_tile_image_map_wmts_layer.dimension", job.m_tile_image_map_wmts_layer.dimension);
    w.Int("m_tile_image_map_wmts_layer.encoding", job.m_tile_image_map_wmts_layer.encoding);
    w.Int("m_tile_image_map_wmts_layer.format", job.m_tile_image_map_wmts_layer.format);
    w.Int("m_tile_image_map_wmts_layer.maxZoom", job.m_tile_image_map_wmts_layer.maxZoom);
    w.Int("m_tile_image_map_wmts_layer.minZoom", job.m_tile_image_map_wmts_layer.minZoom);
    w.Wide("m_tile_image_map_wmts_layer.tileMatrix", job.m_tile_image_map_wmts_layer.tileMatrix);
    // 10
    w.Int("m_ts_radio", job.m_ts_radio);
    w.Int("m_machine_control_radio", job.m_machine_control_radio);
    w.Int("m_mc_comport", job.m_mc_comport);
    w.Int("m_mc_baud_index", job.m_mc_baud_index);
    w.Int("m_mc_parity_index", job.m_mc_parity_index);
    w.Int("m_mc_charlen_index", job.m_mc_charlen_index);
    w.Int("m_mc_stopbit_index", job.m_mc_stopbit_index);
    w.Int("m_mc_channel", job.m_mc_channel);
    w.Int("m_mc_is_base", job.m_mc_is_base);
    w.Int("m_atm_correction", job.m_atm_correction);
    w.Int("QModel", job.QModel);
    // 11
    w.Double("insthgt", "%.4f", job.insthgt);
    w.Int("bInsthgt_slant_measure", job.bInsthgt_slant_measure);
    w.Int("hangle_type", job.hangle_type);
    w.Text("pntno2", job.GetCrdFile().GetNextName().GetNameChars(), false);
    w.Text("intervalpnt2_desc", job.intervalpnt2.GetDescChars(), false);
    // 12
    w.Int("num_rdgs", job.num_rdgs);
    w.Int("info_blks", job.info_blks);
    w.Int("topov_stored", job.topov_stored);
    w.Int("bs_comb_f1f2", job.bs_comb_f1f2);
    w.Int("trav_comb_f1f2", job.trav_comb_f1f2);
    w.Int("resec_comb_f1f2", job.resec_comb_f1f2);
    w.Int("topo_comb_f1f2", job.topo_comb_f1f2);
    w.Int("stk_comb_f1f2", job.stk_comb_f1f2);
    w.Int("ts_prompt_setup", job.ts_prompt_setup);
    w.Int("RightJustify_PtIDTxt", job.RightJustify_PtIDTxt);
    w.Double("backsight_azi_val_resection", "%.12f", job.backsight_azi_val_resection);
    // 13
    w.Int("uAllowNavigate", job.uAllowNavigate);
    w.Int("uAutofillStyle", job.uAutofillStyle);
    w.Int("uAllowGPSCheckLevel", job.uAllowGPSCheckLevel);
    w.Int("uCorrectForTilt", job.uCorrectForTilt);
    w.Int("uAllowProximityStk", job.uAllowProximityStk);
    w.Int("uAllowRVQAnalysis", job.uAllowRVQAnalysis);
    w.Int("ushowsosicode", job.ushowsosicode);
    w.Int("uRepFooter", job.uRepFooter);
    w.Double("val_apriori", "%.4f", job.val_apriori);
    w.Double("val_chi_g2", "%.9f", job.val_chi_g2);
    w.Double("val_chi_h", "%.9f", job.val_chi_h);
    w.Double("err_level_g2", "%.9f", job.err_level_g2);
    w.Double("err_level_h", "%.9f", job.err_level_h);
    w.Double("signif_level_g2", "%.9f", job.signif_level_g2);
    w.Double("signif_level_h", "%.9f", job.signif_level_h);
    w.Int("uUseRVQAnalysisNew", job.uUseRVQAnalysisNew);
    w.Char("uShowTextViewBtns", job.uShowTextViewBtns);
    w.Int("uFitStringsNEZ", job.uFitStringsNEZ);
    w.Int("uUseSmallFont", job.uUseSmallFont);
    w.Int("uautosaveptsblkscrtdxf", job.uautosaveptsblkscrtdxf);
    w.Int("uforceunusedcodeslay", job.uforceunusedcodeslay);
    w.Int("recip_calc", job.recip_calc);
    w.Int("uWriteMOAsNoteInRW5", job.uWriteMOAsNoteInRW5);
    w.Int("uPCF2FOldUsage", job.uPCF2FOldUsage);
    w.Int("uGisEqTimeRedux", job.uGisEqTimeRedux);
    w.Int("uShowAttribTypes", job.uShowAttribTypes);
    w.Int("uDisableDescF2F", job.uDisableDescF2F);
    w.Int("autostorerawonly", job.autostorerawonly);
    // 14
    w.Double("tol_hobs", "%.4f", job.tol_hobs);
    w.Double("tol_vobs", "%.4f", job.tol_vobs);
    w.Int("tol_mm", job.tol_mm);
    w.Int("gps_ave", job.gps_ave);
    w.Int("align_ave", job.align_ave);
    w.Int("istsfseries", job.istsfseries);
    w.Int("stake_ave", job.stake_ave);
    // 15
    job.WriteRoadSettings(w.out, omitDesignFiles);
    // 16
    w.Int("uHt2HotList", job.uHt2HotList);
    w.Int("uHt2RunAction", job.uHt2RunAction);
    w.Int("uCreateF2FPts", job.uCreateF2FPts);
    w.Int("uApplyOffsetProfile", job.uApplyOffsetProfile);
    w.Int("uRemStaEqSct", job.uRemStaEqSct);
    w.Int("uRemStaEqPro", job.uRemStaEqPro);
    w.Char("chGISAttribute", job.chGISAttribute);
    w.Int("uFitArcByPCPTOnlyMaxDev", job.uFitArcByPCPTOnlyMaxDev);
    w.Int("uFitArcByPCPTBestFitMinRad", job.uFitArcByPCPTBestFitMinRad);
    w.Int("uFitTgs", job.uFitTgs);
    w.Int("uTrimEnds", job.uTrimEnds);
    w.Double("pcptdmaxdeviation", "%.4f", job.pcptdmaxdeviation);
    w.Double("pcptdminradiusbestfitcircle", "%.4f", job.pcptdminradiusbestfitcircle);
    // 17
    w.Int("uUseJobNLSStyle", job.uUseJobNLSStyle);
    w.Int("uJobIsGISPromptStkPtsStyle", job.uJobIsGISPromptStkPtsStyle);
    w.Int("uJobIsGISPromptStkPts", job.uJobIsGISPromptStkPts);
    w.Int("uJobStorePhotoPtToRw5", job.uJobStorePhotoPtToRw5);
    w.Int("uSkipGISStoreBtnHgtDesc", job.uSkipGISStoreBtnHgtDesc);
    w.Int("uUseJobSWCStyle", job.uUseJobSWCStyle);
    w.Int("uUseStkNearPt", job.uUseStkNearPt);
    w.Char("uMaxMapViewOption", job.uMaxMapViewOption);
    // 18
    w.Int("chSmartZoom", job.chSmartZoom);
    w.Int("chVwCodeTable", job.chVwCodeTable);
    w.Int("chVwCoord", job.chVwCoord);
    w.Int("chOnlyVwNavData", job.chOnlyVwNavData);
    w.Int("chCutFillCellColorbyGrade", job.chCutFillCellColorbyGrade);
    w.Int("chVwStkoutDataHead", job.chVwStkoutDataHead);
    w.Int("chWCSIcon", job.chWCSIcon);
    w.Int("chScalebar", job.chScalebar);
    // 19
    w.Int("uAlwaysZoomAll", job.uAlwaysZoomAll);
    w.Int("uAlwaysHold", job.uAlwaysHold);
    w.Int("uOvrlpStaEq", job.uOvrlpStaEq);
    w.Int("uApplyStaEq", job.uApplyStaEq);
    w.Int("uGapType", job.uGapType);
    w.Int("uRefCenterline", job.uRefCenterline);
    w.Int("uMasterCenterline", job.uMasterCenterline);
    w.Int("uSctsHaveCPts", job.uSctsHaveCPts);
    // 20
    w.Int("use_mru_style_notes", job.use_mru_style_notes);
    w.Int("use_mru_save_style_notes", job.use_mru_save_style_notes);
    w.Int("uonegisfeatperpt", job.uonegisfeatperpt);
    w.Int("use_code_notes_only", job.use_code_notes_only);
    w.Int("use_mru_style_codes", job.use_mru_style_codes);
    w.Int("use_template_code_list", job.use_template_code_list);
    w.Int("use_pref_group", job.use_pref_group);
    w.Int("use_buttons_for_list_codes", job.use_buttons_for_list_codes);
    w.Int("use_smart_view_ts_stk_meas_data", job.use_smart_view_ts_stk_meas_data);
    w.Int("ustore_attorw5", job.ustore_attorw5);
    w.Int("uSaveStartPromptFirstOnlyVertex2Rw5", job.uSaveStartPromptFirstOnlyVertex2Rw5);
    w.Int("uSave2Rw5AsFC", job.uSave2Rw5AsFC);
    w.Int("uForceOVs", job.uForceOVs);
    w.Int("uAutoRecallLastGISValues", job.uAutoRecallLastGISValues);
    w.Int("uF2FElevDiff", job.uF2FElevDiff);
    w.Int("uSkipLinCode", job.uSkipLinCode);
    w.Int("uIncrVisStkGps", job.uIncrVisStkGps);
    w.Int("uAfterStoreHDesc", job.uAfterStoreHDesc);
    w.Int("uLPDigitsMeasPositions", job.uLPDigitsMeasPositions);
    w.Int("uUniqueColLines", job.uUniqueColLines);
    w.Int("uUniqueLayLines", job.uUniqueLayLines);
    w.Int("uCombineCodeLayer", job.uCombineCodeLayer);
    w.Int("uForceCodeSepBefNumVal", job.uForceCodeSepBefNumVal);
    w.Line("uAllowNumAutoCodes=", job.uAllowNumAutoCodes == '1' ? "1" : "0");
    // 21
    w.Char("expdxfopt", job.expdxfopt);
    w.Int("isShowStaOff", job.isShowStaOff);
    w.Int("isGraphicIcons", job.isGraphicIcons);
    w.Int("uUseHighestPtIDStore", job.uUseHighestPtIDStore);
    w.Int("uPointSymbolsIsOn", job.uPointSymbolsIsOn);
    w.Int("uPlineDetailsIsOn", job.uPlineDetailsIsOn);
    w.Int("uLayerizedPtsIsOn", job.uLayerizedPtsIsOn);
    w.Int("uPtsInfoColorLayerOn", job.uPtsInfoColorLayerOn);
    w.Int("uAutoStorePtCentroid", job.uAutoStorePtCentroid);
    w.Int("uAutoStorePtF2FMap", job.uAutoStorePtF2FMap);
    w.Int("uFastGISPointFeature", job.uFastGISPointFeature);
    w.Int("uPrependPtNameToPhotoName", job.uPrependPtNameToPhotoName);
    w.Int("cameraResolutionOption", job.cameraResolutionOption);
    w.Int("uCtrlMapPts", job.uCtrlMapPts);
    w.Int("uUseUniqueLineIDs", job.uUseUniqueLineIDs);
    w.Int("usetemplatedxf", job.usetemplatedxf);
    w.Int("uRRCurveDef", job.uRRCurveDef);
    w.Int("uGeotiffFile", job.uGeotiffFile);
    w.Int("isViewCoordinates", job.isViewCoordinates);
    w.Int("useUtilXSct", job.useUtilXSct);
    w.Int("isCutFillFromCatch", job.isCutFillFromCatch);
    w.Int("isContLastSlope", job.isContLastSlope);
    w.Int("isStakeGrades", job.isStakeGrades);
    w.Int("isMirrorCP", job.isMirrorCP);
    w.Text("geotifffil", job.geotifffil, true);
    w.Text("last_used_symbol", job.last_used_symbol, true);
    w.Text("codefile", job.codefile, true);
    w.Text("templatedxffile", job.templatedxffile, true);
    w.Int("set_hz_mode", job.set_hz_mode);
    w.Int("num_colsets", job.num_colsets);
    // 22
    if (!IsNameEmpty(job.start_point))
    {
        w.Text("start_ptno", job.start_point.GetNameChars(), false);
        w.Double("start_nor", "%.6f", job.start_point.GetNorth());
        w.Double("start_eas", "%.6f", job.start_point.GetEast());
        w.Double("start_elv", "%.6f", job.start_point.GetElevation());
        w.Text("start_desc", job.start_point.GetDescChars(), false);
    }
    // 23
    w.Int("offset_type", job.offset_type);
    w.Int("m_inet_connection", job.m_inet_connection);
    w.Int("stop_stbgcl", job.stop_stbgcl);
    w.Int("inc_staintvlbeg", job.inc_staintvlbeg);
    w.Int("nPtIdIncrement", job.GetCrdFile().GetIncrement());
    w.Int("useOnlyCodes", job.useOnlyCodes);
    w.Int("gps_offset_ref", job.gps_offset_ref);
    w.Int("bm_method", job.bm_method);
    w.Int("prompt_first_coord", job.prompt_first_coord);
    w.Int("prompt_units", job.prompt_units);
    w.Int("store_cutsheet", job.store_cutsheet);
    w.Int("use_cfile_in_stkout", job.use_cfile_in_stkout);
    w.Int("merge_cfile_in_stkout", job.merge_cfile_in_stkout);
    w.Int("nTypeDwgCrt", job.nTypeDwgCrt);
    w.Int("auto_load_map", job.auto_load_map);
    w.Int("cutsheet_type", CutSheetTypeValue(job));
    w.Int("use_automatic_desc", job.use_automatic_desc);
    w.Int("use_repeat_store", job.use_repeat_store);
    w.Int("use_special_store_pt_avg", job.use_special_store_pt_avg);
    w.Int("use_special_store_pt_avg_duplicate", job.use_special_store_pt_avg_duplicate);
    w.Int("uIncludeSymbolsDXF", job.uIncludeSymbolsDXF);
    w.Int("uForceHigherVersionDxf", job.uForceHigherVersionDxf);
    w.Int("bIncludeCadPoints", job.bIncludeCadPoints);
    w.Int("nDigitsTxtElev", job.nDigitsTxtElev);
    w.Int("auto_save_map", job.auto_save_map);
    w.Int("hgtdsc_prompt_on_save", job.hgtdsc_prompt_on_save);
    w.Int("enter_action", job.enter_action);
    w.Int("enter_action_robotic", job.enter_action_robotic);
    w.Int("enter_action_gps", job.enter_action_gps);
    w.Int("auto_zoom", job.auto_zoom);
    w.Int("draw_trail", job.draw_trail);
    // 25
    w.Double("os_data.station", "%.6f", os_data.station);
    w.Double("os_data.increment", "%.6f", os_data.increment);
    w.Int("os_data.position", os_data.position);
    w.Double("os_data.offsetl", "%.6f", os_data.offsetl);
    w.Double("os_data.offsetr", "%.6f", os_data.offsetr);
    w.Double("os_data.xslopel", "%.6f", os_data.xslopel);
    w.Double("os_data.xsloper", "%.6f", os_data.xsloper);
    w.Int("os_data.stake_curb", os_data.stake_curb);
    w.Double("os_data.heightl", "%.6f", os_data.heightl);
    w.Double("os_data.heightr", "%.6f", os_data.heightr);
    w.Double("os_data.offset_eorl", "%.6f", os_data.offset_eorl);
    w.Double("os_data.offset_eorr", "%.6f", os_data.offset_eorr);
    w.Double("os_data.cutsheet_elv", "%.6f", os_data.cutsheet_elv);
    w.Int("os_data.cl_mode", os_data.cl_mode);
    w.Int("os_data.pro_mode", os_data.pro_mode);
    w.Char("os_data.isright", os_data.isright);
    w.Text("os_data.ha_string", os_data.ha_string, true);
    w.Text("os_data.va_string", os_data.va_string, true);
    w.Text("os_data.crdfile", os_data.crdfile, true);
    w.Int("os_settings.use_cutfile", os_settings.use_cutfile);
    w.Text("os_settings.cutfile", os_settings.cutfile, true);
    w.Int("os_settings.use_startend", os_settings.use_startend);
    w.Int("os_settings.use_scttsf", os_settings.use_scttsf);
    w.Int("os_settings.use_sctsta", os_settings.use_sctsta);
    w.Int("os_settings.use_advbtnnone", os_settings.use_advbtnnone);
    w.Int("os_settings.use_PI", os_settings.use_PI);
    w.Int("os_settings.use_PVC", os_settings.use_PVC);
    w.Int("os_settings.use_highlow", os_settings.use_highlow);
    // 26
    w.Int("load_roads", job.load_roads);
    w.Int("load_dtm_files", job.load_dtm_files);
    w.Int("aligncorner", job.aligncorner);
    w.Int("numbercells", job.numbercells);
    w.Double("gridinterval", "%.3f", job.gridinterval);
    w.Double("dDegreeCurv", "%.2f", job.dDegreeCurv);
    w.Double("ss_first_offset", "%.3f", job.ss_first_offset);
    w.Double("voffset1", "%.3f", job.voffset1);
    w.Double("voffset2", "%.3f", job.voffset2);
    w.Double("ss_second_offset", "%.3f", job.ss_second_offset);
    w.Int("ss_offset_type", job.ss_offset_type);
    w.Int("lst_slopestkopt", job.lst_slopestkopt);
    w.Int("lst_tplstkopt", job.lst_tplstkopt);
    w.Int("roadFilesCnvSett", job.roadFilesCnvSett);
    w.Int("vobs_type", job.vobs_type);
    w.Int("dobs_type", job.dobs_type);
    w.Int("hobs_type", job.hobs_type);
    // 27
    w.Int("AngleUnit", job.AngleUnit);
    w.Int("LLUnit", job.LLUnit);
    w.Int("DistanceUnit", job.DistanceUnit);
    w.Int("sta_format", job.sta_format);
    w.Int("sta_format_prec", job.sta_format_prec);
    // 28
    w.Int("transfer_port", job.transfer_port);
    w.Int("transfer_baud", job.transfer_baud);
    w.Int("transfer_parity", job.transfer_parity);
    w.Int("export_notes", job.export_notes);
    w.Int("export_gisdata", job.export_gisdata);
    w.Int("stake_decimals", job.stake_decimals);
    w.Int("OptimalDistUnitsStyles", job.OptimalDistUnitsStyles);
    w.Int("store_stake_crd", job.store_stake_crd);
    w.Int("store_sct_crd", job.store_sct_crd);
    w.Int("increment_method", job.increment_method);
    w.Int("uprocess_blocks", job.uprocess_blocks);
    w.Int("u_allow_pp_sp", job.u_allow_pp_sp);
    w.Int("uViewResMax", job.uViewResMax);
    w.Int("uallow_free_sketch", job.uallow_free_sketch);
    w.Int("uPtAvgForceXYZECEF", job.uPtAvgForceXYZECEF);
    w.Int("uPtAvgResult", job.uPtAvgResult);
    w.Int("uMultipleMPtID", job.uMultipleMPtID);
    w.Int("uskip_hgtdesc_off", job.uskip_hgtdesc_off);
    w.Int("uprocess_texts", job.uprocess_texts);
    w.Int("nprocess_blkins_spec", job.nprocess_blkins_spec);
    w.Int("uprocess_hatchsolid", job.uprocess_hatchsolid);
    w.Int("stake_station_interval", job.stake_station_interval);
    w.Int("lastTypeFlDel", job.lastTypeFlDel);
    // 29
    w.Int("store_slope_crd", job.store_slope_crd);
    w.Int("store_slope_cut", job.store_slope_cut);
    w.Int("store_slope_cut_reference", job.store_slope_cut_reference);
    w.Int("store_slope_cut_grd_only", job.store_slope_cut_grd_only);
    w.Int("store_slope_cut_both_sides", job.store_slope_cut_both_sides);
    w.Text("loff_prefix", job.loff_prefix, true);
    w.Text("roff_prefix", job.roff_prefix, true);
    w.Int("store_slope_cut_add_offset2grdid", job.store_slope_cut_add_offset2grdid);
    w.Int("store_slope_cut_stkroad", job.store_slope_cut_stkroad);
    w.Int("incl_progr_rep", job.incl_progr_rep);
    w.Int("incl_progr_rep_stkroad", job.incl_progr_rep_stkroad);
    // 30
    w.Int("azi_type", job.azi_type);
    w.Int("slope_type", job.slope_type);
    w.Int("increment_next_stk_pt", job.increment_next_stk_pt);
    w.Int("bUseCutFillTpl", job.bUseCutFillTpl);
    w.Int("bUseCalculate", job.bUseCalculate);
    w.Int("bUsePivot", job.bUsePivot);
    w.Int("bUseStakeStaInt", job.bUseStakeStaInt);
    w.Int("use_last_align", job.use_last_align);
    w.Int("use_last_cutsheets", job.use_last_cutsheets);
    w.Text("f_name", job.f_name, false);
    w.Text("loc_name_rtk", job.loc_name_rtk, false);
    w.Int("usecodetable", job.usecodetable);
    w.Int("skipstknextpt", job.skipstknextpt);
    w.Int("GlobalNorthOrder", GlobalNorthOrder);
    w.Int("useeglpnt", job.useeglpnt);
    w.Int("promptgis", job.promptgis);
    w.Int("promptgisbeg", job.promptgisbeg);
    w.Int("zoneDANE34", job.zoneDANE34);
    w.Int("CurrentZone", job.CurrentZone);
    w.Int("bSouthernHemisphere", job.bSouthernHemisphere);
    w.Char("lastUsedExtAscii", job.lastUsedExtAscii);
    w.Int("uRefShowStkPos", job.uRefShowStkPos);
    w.Int("uRefShowStkPosDirections", job.uRefShowStkPosDirections);
    w.Int("uUseRefStkPosAutoDesc", job.uUseRefStkPosAutoDesc);
    w.Char("uTypeValueRefPos", job.uTypeValueRefPos);
    // 31
    job.WriteCoordinateSystemSettings(w.out);
    // 32
    w.Int("xs_store_cutsheet", job.xs_store_cutsheet);
    w.Int("xs_store_sct", job.xs_store_sct);
    w.Int("draw_cont", job.draw_cont);
    w.Int("draw_trgs", job.draw_trgs);
    w.Int("prompt_inclexcl", job.prompt_inclexcl);
    w.Int("store_flt", job.store_flt);
    w.Double("cont_intvl", "%.4f", job.cont_intvl);
    w.Text("xs_cutsheet_file", job.xs_cutsheet_file, true);
    w.Int("xs_round_sta", job.xs_round_sta);
    w.Double("xs_round_val", "%.4f", job.xs_round_val);
    w.Int("xs_default_desc", job.xs_default_desc);
    w.Int("Limit_to_Instrument_Precision", job.Limit_to_Instrument_Precision);
    w.Int("xs_sta_off_not", job.xs_sta_off_not);
    // 33
    w.Int("use_laser", job.use_laser);
    if (depthRecord != nullptr && depthRecord->depth_type_index == 6)
        w.Line("use_depth=", "0");
    else
        w.Int("use_depth", job.use_depth);
    w.Int("show_depth", job.show_depth);
    w.Int("use_lightbar", job.use_lightbar);
    w.Int("use_quick_inspect", job.use_quick_inspect);
    w.Int("offsetMethod", job.offsetMethod);
    // 34
    if (job.use_laser == 1 && laserRecord != nullptr)
    {
        const LaserSettings& laser = *laserRecord;
        w.Int("laser_type_index", laser.laser_type_index);
        w.Int("laser_port_num", laser.laser_port_num);
        w.Int("laser_baud_index", laser.laser_baud_index);
        w.Int("laser_databits_index", laser.laser_databits_index);
        w.Int("laser_parity_index", laser.laser_parity_index);
        w.Int("laser_stopbits_index", laser.laser_stopbits_index);
        w.Int("laser_connection_type", laser.laser_connection_type);
        w.Int("laser_port_type", laser.laser_port_type);
        w.Text("laser_bt_address", laser.laser_bt_address, false);
        w.Double("laser_hgt", "%.4f", laser.laser_hgt);
        w.Double("target_hgt", "%.4f", laser.target_hgt);
        w.Double("laser_azi", "%.4f", laser.laser_azi);
        w.Int("laser_autotrig", laser.laser_autotrig);
        w.Int("laser_ignore_vertical", laser.laser_ignore_vertical);
        w.Int("laser_autogpsupdate", laser.laser_autogpsupdate);
        w.Int("laser_num_shots_to_avg", laser.laser_num_shots_to_avg);
    }
    // 35
    if (depthRecord != nullptr)
    {
        const DepthSounderSettings& depth = *depthRecord;
        w.Int("depth_type_index", depth.depth_type_index);
        w.Int("depth_port_num", depth.depth_port_num);
        w.Int("depth_baud_index", depth.depth_baud_index);
        w.Int("depth_databits_index", depth.depth_databits_index);
        w.Int("depth_parity_index", depth.depth_parity_index);
        w.Int("depth_stopbits_index", depth.depth_stopbits_index);
        w.Int("depth_connection_type", depth.depth_connection_type);
        w.Int("depth_port_type", depth.depth_port_type);
        w.Text("depth_bt_address", depth.depth_bt_address, false);
        w.Int("depth_unit_mode", depth.depth_unit_mode);
        w.Int("depth_freq_mode", depth.depth_freq_mode);
        w.Int("depth_use_water_elevation", depth.depth_use_water_elevation);
        w.Double("depth_water_elevation", "%.3f", depth.depth_water_elevation);
        w.Int("depth_min_quality", depth.depth_min_quality);
    }
    // 36
    if (job.use_lightbar == 1 && lightRecord != nullptr)
    {
        const LightBarSettings& light = *lightRecord;
        w.Int("light_port_index", light.light_port_index);
        w.Int("light_type", light.light_type);
        w.Double("grade_tolerance", "%.3f", light.grade_tolerance);
    }
    // 37
    w.Int("gps_search_port_num", job.gps_search_port_num);
    w.Int("gps_search_baud_index", job.gps_search_baud_index);
    w.Int("gps_search_databits_index", job.gps_search_databits_index);
    w.Int("gps_search_parity_index", job.gps_search_parity_index);
    w.Int("gps_search_stopbits_index", job.gps_search_stopbits_index);
    w.Int("gps_search_connection_type", job.gps_search_connection_type);
    w.Int("gps_search_port_type", job.gps_search_port_type);
    w.Text("gps_search_bt_address", job.gps_search_bt_address, false);
    w.Int("gps_search_ignore_verticals", job.gps_search_ignore_verticals);
    w.Int("gps_search_auto_localization", job.gps_search_auto_localization);
    w.Int("gps_search_lock_localization", job.gps_search_lock_localization);
    w.Double("gps_search_elv_offset", "%f", job.gps_search_elv_offset);
    w.Text("gps_search_filename", job.gps_search_filename, true);
    // 38
    w.Int("monitoring_enabled", job.monitoring_enabled);
    w.Int("monitoring_num_retries", job.monitoring_num_retries);
    w.Int("monitoring_time_between_cycles", job.monitoring_time_between_cycles);
    w.Int("monitoring_cycle_period", job.monitoring_cycle_period);
    w.Int("monitoring_num_cyles", job.monitoring_num_cyles);
    w.Int("monitoring_num_sets", job.monitoring_num_sets);
    w.Double("monitoring_tol_ref_3d", "%.3f", job.monitoring_tol_ref_3d);
    w.Double("monitoring_tol_ref_2d", "%.3f", job.monitoring_tol_ref_2d);
    w.Double("monitoring_tol_ref_elv", "%.3f", job.monitoring_tol_ref_elv);
    w.Double("monitoring_tol_stat_3d", "%.3f", job.monitoring_tol_stat_3d);
    w.Double("monitoring_tol_stat_2d", "%.3f", job.monitoring_tol_stat_2d);
    w.Double("monitoring_tol_stat_elv", "%.3f", job.monitoring_tol_stat_elv);
    w.Double("monitoring_tol_kin_3d", "%.3f", job.monitoring_tol_kin_3d);
    w.Double("monitoring_tol_kin_2d", "%.3f", job.monitoring_tol_kin_2d);
    w.Double("monitoring_tol_kin_elv", "%.3f", job.monitoring_tol_kin_elv);
    // 39
    w.Int("bSDRreduce", job.bSDRreduce);
    w.Int("bStkByIntersect", job.bStkByIntersect);
    w.Text("InstConfigFile", job.InstConfigFile, true);
    w.Text("NTRIPMountPoint", job.NTRIPMountPoint, true);
    w.Int("bInverse2D", job.bInverse2D);
    w.Int("offsetPtStkMethod", job.offsetPtStkMethod);
    w.Int("bReviewSetReadings", job.bReviewSetReadings);
    w.Int("bReviewSetReports", job.bReviewSetReports);
    // 40
    w.Int("angle_only_resec", job.angle_only_resec);
    w.Int("ignoreElev", job.ignoreElev);
    w.Int("ttlSets", job.ttlSets);
    w.Double("distSE_cnstnt", "%f", job.distSE_cnstnt);
    w.Int("distSE_PPM", job.distSE_PPM);
    w.Double("angSE_point", "%f", job.angSE_point);
    w.Double("angSE_read", "%f", job.angSE_read);
    w.Double("IPSE", "%f", job.IPSE);
    w.Double("rodSE", "%f", job.rodSE);
    w.Double("trigLevStnInterval", "%f", job.trigLevStnInterval);
    w.Int("trigLevReviewBeforeStore", job.trigLevReviewBeforeStore);
    w.Int("trigLevUseRoad", job.trigLevUseRoad);
    w.Int("trigLevDirRev_BMTP", job.trigLevDirRev_BMTP);
    w.Int("trigLevDirRev_SS", job.trigLevDirRev_SS);
    w.Int("trigLevDirRev_STA", job.trigLevDirRev_STA);
    // 41
    w.Double("base_hgt_at_rover_meters", "%f", job.base_hgt_at_rover_meters);
    w.Int("base_slant_at_rover", job.base_slant_at_rover);
    w.Text("base_ant_at_rover", job.base_ant_at_rover, false);
    w.Int("base_ant_at_rover_offset_type", job.base_ant_at_rover_offset_type);
    w.Int("base_oem_ver", job.base_oem_ver);
    // 42
    w.Double("advavg_dminutes", "%f", job.advavg_dminutes);
    w.Int("advavg_busetime", job.advavg_busetime);
    w.Int("advavg_isbeepon", job.advavg_isbeepon);
    w.Int("advavg_isincrementonlyvalidreading", job.advavg_isincrementonlyvalidreading);
    w.Int("advavg_islogaverage", job.advavg_islogaverage);
    w.Int("advavg_isAlwaysDisplayAverageStats", job.advavg_isAlwaysDisplayAverageStats);
    // 43
    w.Int("showslpstakeinstk", job.showslpstakeinstk);
    w.Int("showTurnToZero", job.showTurnToZero);
    w.Int("bUseInternalGNSSTiltSensor", job.bUseInternalGNSSTiltSensor);
    w.Int("use_last_control", job.use_last_control);
    // 44
    w.Int("m_survey_level_instrument", job.m_survey_level_instrument);
    w.Int("m_level_settings->m_bauds", job.m_level_settings.m_bauds);
    w.Int("m_level_settings->m_stop_bits", job.m_level_settings.m_stop_bits);
    w.Int("m_level_settings->m_parities", job.m_level_settings.m_parities);
    w.Int("m_level_settings->m_portnum", job.m_level_settings.m_portnum);
    w.Int("m_level_settings->m_beep_on_chbx", job.m_level_settings.m_beep_on_chbx);
    w.Int("m_level_settings->m_staff_mode", job.m_level_settings.m_staff_mode);
    // 45
    {
        char connection[64];
        CStringToChars(job.m_dc_internet_ras_sel, connection, sizeof connection);
        w.Text("m_dc_internet_ras_sel", connection, false);
    }
    // 46
    if (job.use_last_cutsheets == 3)
        RenewCutSheetNames(job);
    // 47
    if (job.use_last_cutsheets >= 1 && job.use_last_cutsheets <= 3)
    {
        w.Text("flctpt", job.flctpt, true);
        w.Text("flctcl", job.flctcl, true);
        w.Text("repfil", job.repfil, true);
        w.Text("flctgrd", job.flctgrd, true);
        w.Text("flctsts", job.flctsts, true);
    }
    // 48
    w.Int("use_virtual_joystick", job.use_virtual_joystick);
    w.Int("m_dc_compass_use_auto_magnetic_declination", job.m_dc_compass_use_auto_magnetic_declination);
    w.Double("m_dc_compass_user_magnetic_declination_deg", "%f",
             job.m_dc_compass_user_magnetic_declination_deg);
    w.Int("bUseInstrViewpoint", job.bUseInstrViewpoint);
    return w.out;
}

void write_ini(Job* job, int mode, int omitDesignFiles)
{
    LogFunctionEntryExit log(static_cast<DebugFilter>(2), "write_ini");
    if (job == nullptr)
        return;
    const std::string content = FormatProgramSettings(*job, omitDesignFiles);
    if (!Folders::EnsureFolders() || !WriteSettingsFileAtomically(WorkingCopyPath(), content))
    {
        LogAndOutputDebugString("write_ini: the program settings could not be written");
        return;
    }
    if (mode == 0)
        write_inf_file(job);
}

namespace
{
using KeyReader = void (*)(Job&, const char*);

const std::unordered_map<std::string, KeyReader>& PlainKeyReaders()
{
    static const std::unordered_map<std::string, KeyReader> readers = {
        {"note_on", [](Job& job, const char* v) { job.note_on = std::atoi(v); }},
        {"auto_type", [](Job& job, const char* v) { job.auto_type = std::atoi(v); }},
        {"auto_maxstop", [](Job& job, const char* v) { job.auto_maxstop = std::atoi(v); }},
        {"UseLaserInABI", [](Job& job, const char* v) { job.UseLaserInABI = std::atoi(v); }},
        {"auto_maxstop_pts", [](Job& job, const char* v) { job.auto_maxstop_pts = std::atoi(v); }},
        {"ashtech_dynamics", [](Job& job, const char* v) { job.ashtech_dynamics = std::atoi(v); }},
        {"fast_cpd", [](Job& job, const char* v) { job.fast_cpd = std::atoi(v); }},
        {"verified_fix_only_", [](Job& job, const char* v) { job.verified_fix_only_ = std::atoi(v); }},
        {"surefix_only", [](Job& job, const char* v) { job.surefix_only = std::atoi(v); }},
        {"mpath", [](Job& job, const char* v) { job.mpath = std::atoi(v); }},
        {"rms_on", [](Job& job, const char* v) { job.rms_on = std::atoi(v); }},
        {"time_on", [](Job& job, const char* v) { job.time_on = std::atoi(v); }},
        {"m_note_scale_per_point",
         [](Job& job, const char* v) { job.m_note_scale_per_point = std::atoi(v); }},
        {"after_reading_trackstat",
         [](Job& job, const char* v) { job.after_reading_trackstat = std::atoi(v); }},
        {"bDoHeartbeat", [](Job& job, const char* v) { job.bDoHeartbeat = std::atoi(v); }},
        {"bdisplaysunposition", [](Job& job, const char* v) { job.bdisplaysunposition = std::atoi(v); }},
        {"is_optical_communication",
         [](Job& job, const char* v) { job.is_optical_communication = std::atoi(v); }},
        {"bSendStationSetup", [](Job& job, const char* v) { job.bSendStationSetup = std::atoi(v); }},
        {"bShowAdvBacksight", [](Job& job, const char* v) { job.bShowAdvBacksight = std::atoi(v); }},
        {"m_mp_period_len", [](Job& job, const char* v) { job.m_mp_period_len = std::atoi(v); }},
        {"m_mp_hour_start", [](Job& job, const char* v) { job.m_mp_hour_start = std::atoi(v); }},
        {"m_mp_data_granularity", [](Job& job, const char* v) { job.m_mp_data_granularity = std::atoi(v); }},
        {"m_tile_image_map_tile_provider",
         [](Job& job, const char* v) { job.m_tile_image_map_tile_provider = std::atoi(v); }},
        {"m_tile_image_map_layer",
         [](Job& job, const char* v) { job.m_tile_image_map_layer = std::atoi(v); }},
        {"m_tile_image_map_dimension",
         [](Job& job, const char* v) { job.m_tile_image_map_dimension = std::atoi(v); }},
        {"m_tile_image_map_format",
         [](Job& job, const char* v) { job.m_tile_image_map_format = std::atoi(v); }},
        {"m_tile_image_map_tms_tile_map.dimension",
         [](Job& job, const char* v) { job.m_tile_image_map_tms_tile_map.dimension = std::atoi(v); }},
        {"m_tile_image_map_tms_tile_map.format",
         [](Job& job, const char* v) { job.m_tile_image_map_tms_tile_map.format = std::atoi(v); }},
        {"m_tile_image_map_tms_tile_map.maxZoom",
         [](Job& job, const char* v) { job.m_tile_image_map_tms_tile_map.maxZoom = std::atoi(v); }},
        {"m_tile_image_map_tms_tile_map.minZoom",
         [](Job& job, const char* v) { job.m_tile_image_map_tms_tile_map.minZoom = std::atoi(v); }},
        {"m_tile_image_map_wmts_layer.dimension",
         [](Job& job, const char* v) { job.m_tile_image_map_wmts_layer.dimension = std::atoi(v); }},
        {"m_tile_image_map_wmts_layer.encoding",
         [](Job& job, const char* v) { job.m_tile_image_map_wmts_layer.encoding = std::atoi(v); }},
        {"m_tile_image_map_wmts_layer.format",
         [](Job& job, const char* v) { job.m_tile_image_map_wmts_layer.format = std::atoi(v); }},
        {"m_tile_image_map_wmts_layer.maxZoom",
         [](Job& job, const char* v) { job.m_tile_image_map_wmts_layer.maxZoom = std::atoi(v); }},
        {"m_tile_image_map_wmts_layer.minZoom",
         [](Job& job, const char* v) { job.m_tile_image_map_wmts_layer.minZoom = std::atoi(v); }},
        {"bMachineControlActivated",
         [](Job& job, const char* v) { job.bMachineControlActivated = std::atoi(v); }},
        {"m_ts_radio", [](Job& job, const char* v) { job.m_ts_radio = std::atoi(v); }},
        {"m_machine_control_radio",
         [](Job& job, const char* v) { job.m_machine_control_radio = std::atoi(v); }},
        {"m_mc_comport", [](Job& job, const char* v) { job.m_mc_comport = std::atoi(v); }},
        {"m_mc_baud_index", [](Job& job, const char* v) { job.m_mc_baud_index = std::atoi(v); }},
        {"m_mc_parity_index", [](Job& job, const char* v) { job.m_mc_parity_index = std::atoi(v); }},
        {"m_mc_charlen_index", [](Job& job, const char* v) { job.m_mc_charlen_index = std::atoi(v); }},
        {"m_mc_stopbit_index", [](Job& job, const char* v) { job.m_mc_stopbit_index = std::atoi(v); }},
        {"m_mc_channel", [](Job& job, const char* v) { job.m_mc_channel = std::atoi(v); }},
        {"m_mc_is_base", [](Job& job, const char* v) { job.m_mc_is_base = std::atoi(v); }},
        {"m_ts_channel", [](Job& job, const char* v) { job.m_ts_channel = std::atoi(v); }},
        {"m_ts_is_base", [](Job& job, const char* v) { job.m_ts_is_base = std::atoi(v); }},
        {"m_atm_correction", [](Job& job, const char* v) { job.m_atm_correction = std::atoi(v); }},
        {"QModel", [](Job& job, const char* v) { job.QModel = std::atoi(v); }},
        {"bInsthgt_slant_measure",
         [](Job& job, const char* v) { job.bInsthgt_slant_measure = std::atoi(v); }},
        {"hangle_type", [](Job& job, const char* v) { job.hangle_type = std::atoi(v); }},
        {"num_rdgs", [](Job& job, const char* v) { job.num_rdgs = std::atoi(v); }},
        {"info_blks", [](Job& job, const char* v) { job.info_blks = std::atoi(v); }},
        {"topov_stored", [](Job& job, const char* v) { job.topov_stored = std::atoi(v); }},
        {"bs_comb_f1f2", [](Job& job, const char* v) { job.bs_comb_f1f2 = std::atoi(v); }},
        {"trav_comb_f1f2", [](Job& job, const char* v) { job.trav_comb_f1f2 = std::atoi(v); }},
        {"resec_comb_f1f2", [](Job& job, const char* v) { job.resec_comb_f1f2 = std::atoi(v); }},
        {"topo_comb_f1f2", [](Job& job, const char* v) { job.topo_comb_f1f2 = std::atoi(v); }},
        {"stk_comb_f1f2", [](Job& job, const char* v) { job.stk_comb_f1f2 = std::atoi(v); }},
        {"uAutofillStyle", [](Job& job, const char* v) { job.uAutofillStyle = std::atoi(v); }},
        {"RightJustify_PtIDTxt", [](Job& job, const char* v) { job.RightJustify_PtIDTxt = std::atoi(v); }},
        {"uPCF2FOldUsage", [](Job& job, const char* v) { job.uPCF2FOldUsage = std::atoi(v); }},
        {"uGisEqTimeRedux", [](Job& job, const char* v) { job.uGisEqTimeRedux = std::atoi(v); }},
        {"uDisableDescF2F", [](Job& job, const char* v) { job.uDisableDescF2F = std::atoi(v); }},
        {"uShowAttribTypes", [](Job& job, const char* v) { job.uShowAttribTypes = std::atoi(v); }},
        {"uWriteMOAsNoteInRW5", [](Job& job, const char* v) { job.uWriteMOAsNoteInRW5 = std::atoi(v); }},
        {"autostorerawonly", [](Job& job, const char* v) { job.autostorerawonly = std::atoi(v); }},
        {"tol_mm", [](Job& job, const char* v) { job.tol_mm = std::atoi(v); }},
        {"gps_ave", [](Job& job, const char* v) { job.gps_ave = std::atoi(v); }},
        {"istsfseries", [](Job& job, const char* v) { job.istsfseries = std::atoi(v); }},
        {"align_ave", [](Job& job, const char* v) { job.align_ave = std::atoi(v); }},
        {"stake_ave", [](Job& job, const char* v) { job.stake_ave = std::atoi(v); }},
        {"chSmartZoom", [](Job& job, const char* v) { job.chSmartZoom = std::atoi(v); }},
        {"chVwCodeTable", [](Job& job, const char* v) { job.chVwCodeTable = std::atoi(v); }},
        {"chVwCoord", [](Job& job, const char* v) { job.chVwCoord = std::atoi(v); }},
        {"chOnlyVwNavData", [](Job& job, const char* v) { job.chOnlyVwNavData = std::atoi(v); }},
        {"chCutFillCellColorbyGrade",
         [](Job& job, const char* v) { job.chCutFillCellColorbyGrade = std::atoi(v); }},
        {"chVwStkoutDataHead", [](Job& job, const char* v) { job.chVwStkoutDataHead = std::atoi(v); }},
        {"chScalebar", [](Job& job, const char* v) { job.chScalebar = std::atoi(v); }},
        {"uCreateF2FPts", [](Job& job, const char* v) { job.uCreateF2FPts = std::atoi(v); }},
        {"uHt2HotList", [](Job& job, const char* v) { job.uHt2HotList = std::atoi(v); }},
        {"uFitArcByPCPTOnlyMaxDev",
         [](Job& job, const char* v) { job.uFitArcByPCPTOnlyMaxDev = std::atoi(v); }},
        {"uFitArcByPCPTBestFitMinRad",
         [](Job& job, const char* v) { job.uFitArcByPCPTBestFitMinRad = std::atoi(v); }},
        {"uFitTgs", [](Job& job, const char* v) { job.uFitTgs = std::atoi(v); }},
        {"uTrimEnds", [](Job& job, const char* v) { job.uTrimEnds = std::atoi(v); }},
        {"isShowStaOff", [](Job& job, const char* v) { job.isShowStaOff = std::atoi(v); }},
        {"usetemplatedxf", [](Job& job, const char* v) { job.usetemplatedxf = std::atoi(v); }},
        {"uRRCurveDef", [](Job& job, const char* v) { job.uRRCurveDef = std::atoi(v); }},
        {"isViewCoordinates", [](Job& job, const char* v) { job.isViewCoordinates = std::atoi(v); }},
        {"isCutFillFromCatch", [](Job& job, const char* v) { job.isCutFillFromCatch = std::atoi(v); }},
        {"isContLastSlope", [](Job& job, const char* v) { job.isContLastSlope = std::atoi(v); }},
        {"isStakeGrades", [](Job& job, const char* v) { job.isStakeGrades = std::atoi(v); }},
        {"isMirrorCP", [](Job& job, const char* v) { job.isMirrorCP = std::atoi(v); }},
        {"ustore_attorw5", [](Job& job, const char* v) { job.ustore_attorw5 = std::atoi(v); }},
        {"use_mru_style_notes", [](Job& job, const char* v) { job.use_mru_style_notes = std::atoi(v); }},
        {"uonegisfeatperpt", [](Job& job, const char* v) { job.uonegisfeatperpt = std::atoi(v); }},
        {"use_mru_save_style_notes",
         [](Job& job, const char* v) { job.use_mru_save_style_notes = std::atoi(v); }},
        {"use_code_notes_only", [](Job& job, const char* v) { job.use_code_notes_only = std::atoi(v); }},
        {"use_mru_style_codes", [](Job& job, const char* v) { job.use_mru_style_codes = std::atoi(v); }},
        {"uUniqueColLines", [](Job& job, const char* v) { job.uUniqueColLines = std::atoi(v); }},
        {"uSaveStartPromptFirstOnlyVertex2Rw5",
         [](Job& job, const char* v) { job.uSaveStartPromptFirstOnlyVertex2Rw5 = std::atoi(v); }},
        {"uSave2Rw5AsFC", [](Job& job, const char* v) { job.uSave2Rw5AsFC = std::atoi(v); }},
        {"uUniqueLayLines", [](Job& job, const char* v) { job.uUniqueLayLines = std::atoi(v); }},
        {"use_pref_group", [](Job& job, const char* v) { job.use_pref_group = std::atoi(v); }},
        {"use_smart_view_ts_stk_meas_data",
         [](Job& job, const char* v) { job.use_smart_view_ts_stk_meas_data = std::atoi(v); }},
        {"use_buttons_for_list_codes",
         [](Job& job, const char* v) { job.use_buttons_for_list_codes = std::atoi(v); }},
        {"uSctsHaveCPts", [](Job& job, const char* v) { job.uSctsHaveCPts = std::atoi(v); }},
        {"uAlwaysZoomAll", [](Job& job, const char* v) { job.uAlwaysZoomAll = std::atoi(v); }},
        {"uAlwaysHold", [](Job& job, const char* v) { job.uAlwaysHold = std::atoi(v); }},
        {"uOvrlpStaEq", [](Job& job, const char* v) { job.uOvrlpStaEq = std::atoi(v); }},
        {"uApplyOffsetProfile", [](Job& job, const char* v) { job.uApplyOffsetProfile = std::atoi(v); }},
        {"uRemStaEqSct", [](Job& job, const char* v) { job.uRemStaEqSct = std::atoi(v); }},
        {"uRemStaEqPro", [](Job& job, const char* v) { job.uRemStaEqPro = std::atoi(v); }},
        {"uApplyStaEq", [](Job& job, const char* v) { job.uApplyStaEq = std::atoi(v); }},
        {"uGapType", [](Job& job, const char* v) { job.uGapType = std::atoi(v); }},
        {"num_colsets", [](Job& job, const char* v) { job.num_colsets = std::atoi(v); }},
        {"set_hz_mode", [](Job& job, const char* v) { job.set_hz_mode = std::atoi(v); }},
        {"offset_type", [](Job& job, const char* v) { job.offset_type = std::atoi(v); }},
        {"m_inet_connection", [](Job& job, const char* v) { job.m_inet_connection = std::atoi(v); }},
        {"stop_stbgcl", [](Job& job, const char* v) { job.stop_stbgcl = std::atoi(v); }},
        {"inc_staintvlbeg", [](Job& job, const char* v) { job.inc_staintvlbeg = std::atoi(v); }},
        {"useOnlyCodes", [](Job& job, const char* v) { job.useOnlyCodes = std::atoi(v); }},
        {"gps_offset_ref", [](Job& job, const char* v) { job.gps_offset_ref = std::atoi(v); }},
        {"bm_method", [](Job& job, const char* v) { job.bm_method = std::atoi(v); }},
        {"store_cutsheet", [](Job& job, const char* v) { job.store_cutsheet = std::atoi(v); }},
        {"use_cfile_in_stkout", [](Job& job, const char* v) { job.use_cfile_in_stkout = std::atoi(v); }},
        {"merge_cfile_in_stkout", [](Job& job, const char* v) { job.merge_cfile_in_stkout = std::atoi(v); }},
        {"auto_load_map", [](Job& job, const char* v) { job.auto_load_map = std::atoi(v); }},
        {"auto_save_map", [](Job& job, const char* v) { job.auto_save_map = std::atoi(v); }},
        {"hgtdsc_prompt_on_save", [](Job& job, const char* v) { job.hgtdsc_prompt_on_save = std::atoi(v); }},
        {"bWarnDuplicateShot", [](Job& job, const char* v) { job.bWarnDuplicateShot = std::atoi(v); }},
        {"enter_action", [](Job& job, const char* v) { job.enter_action = std::atoi(v); }},
        {"enter_action_robotic", [](Job& job, const char* v) { job.enter_action_robotic = std::atoi(v); }},
        {"enter_action_gps", [](Job& job, const char* v) { job.enter_action_gps = std::atoi(v); }},
        {"auto_zoom", [](Job& job, const char* v) { job.auto_zoom = std::atoi(v); }},
        {"draw_trail", [](Job& job, const char* v) { job.draw_trail = std::atoi(v); }},
        {"bUsePivot", [](Job& job, const char* v) { job.bUsePivot = std::atoi(v); }},
        {"bUseCalculate", [](Job& job, const char* v) { job.bUseCalculate = std::atoi(v); }},
        {"bUseCutFillTpl", [](Job& job, const char* v) { job.bUseCutFillTpl = std::atoi(v); }},
        {"bUseStakeStaInt", [](Job& job, const char* v) { job.bUseStakeStaInt = std::atoi(v); }},
        {"load_dtm_files", [](Job& job, const char* v) { job.load_dtm_files = std::atoi(v); }},
        {"ss_offset_type", [](Job& job, const char* v) { job.ss_offset_type = std::atoi(v); }},
        {"lst_slopestkopt", [](Job& job, const char* v) { job.lst_slopestkopt = std::atoi(v); }},
        {"lst_tplstkopt", [](Job& job, const char* v) { job.lst_tplstkopt = std::atoi(v); }},
        {"vobs_type", [](Job& job, const char* v) { job.vobs_type = std::atoi(v); }},
        {"sta_format", [](Job& job, const char* v) { job.sta_format = std::atoi(v); }},
        {"sta_format_prec", [](Job& job, const char* v) { job.sta_format_prec = std::atoi(v); }},
        {"dobs_type", [](Job& job, const char* v) { job.dobs_type = std::atoi(v); }},
        {"hobs_type", [](Job& job, const char* v) { job.hobs_type = std::atoi(v); }},
        {"transfer_port", [](Job& job, const char* v) { job.transfer_port = std::atoi(v); }},
        {"transfer_baud", [](Job& job, const char* v) { job.transfer_baud = std::atoi(v); }},
        {"transfer_parity", [](Job& job, const char* v) { job.transfer_parity = std::atoi(v); }},
        {"export_notes", [](Job& job, const char* v) { job.export_notes = std::atoi(v); }},
        {"export_gisdata", [](Job& job, const char* v) { job.export_gisdata = std::atoi(v); }},
        {"store_slope_crd", [](Job& job, const char* v) { job.store_slope_crd = std::atoi(v); }},
        {"lastTypeFlDel", [](Job& job, const char* v) { job.lastTypeFlDel = std::atoi(v); }},
        {"store_stake_crd", [](Job& job, const char* v) { job.store_stake_crd = std::atoi(v); }},
        {"store_sct_crd", [](Job& job, const char* v) { job.store_sct_crd = std::atoi(v); }},
        {"increment_method", [](Job& job, const char* v) { job.increment_method = std::atoi(v); }},
        {"uprocess_blocks", [](Job& job, const char* v) { job.uprocess_blocks = std::atoi(v); }},
        {"u_allow_pp_sp", [](Job& job, const char* v) { job.u_allow_pp_sp = std::atoi(v); }},
        {"uallow_free_sketch", [](Job& job, const char* v) { job.uallow_free_sketch = std::atoi(v); }},
        {"uprocess_texts", [](Job& job, const char* v) { job.uprocess_texts = std::atoi(v); }},
        {"nprocess_blkins_spec", [](Job& job, const char* v) { job.nprocess_blkins_spec = std::atoi(v); }},
        {"uprocess_hatchsolid", [](Job& job, const char* v) { job.uprocess_hatchsolid = std::atoi(v); }},
        {"slope_type", [](Job& job, const char* v) { job.slope_type = std::atoi(v); }},
        {"use_last_align", [](Job& job, const char* v) { job.use_last_align = std::atoi(v); }},
        {"use_automatic_desc", [](Job& job, const char* v) { job.use_automatic_desc = std::atoi(v); }},
        {"use_repeat_store", [](Job& job, const char* v) { job.use_repeat_store = std::atoi(v); }},
        {"use_special_store_pt_avg",
         [](Job& job, const char* v) { job.use_special_store_pt_avg = std::atoi(v); }},
        {"use_special_store_pt_avg_duplicate",
         [](Job& job, const char* v) { job.use_special_store_pt_avg_duplicate = std::atoi(v); }},
        {"uIncludeSymbolsDXF", [](Job& job, const char* v) { job.uIncludeSymbolsDXF = std::atoi(v); }},
        {"uForceHigherVersionDxf",
         [](Job& job, const char* v) { job.uForceHigherVersionDxf = std::atoi(v); }},
        {"bIncludeCadPoints", [](Job& job, const char* v) { job.bIncludeCadPoints = std::atoi(v); }},
        {"promptgis", [](Job& job, const char* v) { job.promptgis = std::atoi(v); }},
        {"promptgisbeg", [](Job& job, const char* v) { job.promptgisbeg = std::atoi(v); }},
        {"CurrentZone", [](Job& job, const char* v) { job.CurrentZone = std::atoi(v); }},
        {"bSouthernHemisphere", [](Job& job, const char* v) { job.bSouthernHemisphere = std::atoi(v); }},
        {"aligncorner", [](Job& job, const char* v) { job.aligncorner = std::atoi(v); }},
        {"numbercells", [](Job& job, const char* v) { job.numbercells = std::atoi(v); }},
        {"xs_store_sct", [](Job& job, const char* v) { job.xs_store_sct = std::atoi(v); }},
        {"draw_cont", [](Job& job, const char* v) { job.draw_cont = std::atoi(v); }},
        {"draw_trgs", [](Job& job, const char* v) { job.draw_trgs = std::atoi(v); }},
        {"prompt_inclexcl", [](Job& job, const char* v) { job.prompt_inclexcl = std::atoi(v); }},
        {"store_flt", [](Job& job, const char* v) { job.store_flt = std::atoi(v); }},
        {"xs_store_cutsheet", [](Job& job, const char* v) { job.xs_store_cutsheet = std::atoi(v); }},
        {"xs_round_sta", [](Job& job, const char* v) { job.xs_round_sta = std::atoi(v); }},
        {"xs_default_desc", [](Job& job, const char* v) { job.xs_default_desc = std::atoi(v); }},
        {"Limit_to_Instrument_Precision",
         [](Job& job, const char* v) { job.Limit_to_Instrument_Precision = std::atoi(v); }},
        {"xs_sta_off_not", [](Job& job, const char* v) { job.xs_sta_off_not = std::atoi(v); }},
        {"use_laser", [](Job& job, const char* v) { job.use_laser = std::atoi(v); }},
        {"use_depth", [](Job& job, const char* v) { job.use_depth = std::atoi(v); }},
        {"show_depth", [](Job& job, const char* v) { job.show_depth = std::atoi(v); }},
        {"use_lightbar", [](Job& job, const char* v) { job.use_lightbar = std::atoi(v); }},
        {"offsetMethod", [](Job& job, const char* v) { job.offsetMethod = std::atoi(v); }},
        {"use_quick_inspect", [](Job& job, const char* v) { job.use_quick_inspect = std::atoi(v); }},
        {"gps_search_port_num", [](Job& job, const char* v) { job.gps_search_port_num = std::atoi(v); }},
        {"gps_search_baud_index", [](Job& job, const char* v) { job.gps_search_baud_index = std::atoi(v); }},
        {"gps_search_databits_index",
         [](Job& job, const char* v) { job.gps_search_databits_index = std::atoi(v); }},
        {"gps_search_parity_index",
         [](Job& job, const char* v) { job.gps_search_parity_index = std::atoi(v); }},
        {"gps_search_stopbits_index",
         [](Job& job, const char* v) { job.gps_search_stopbits_index = std::atoi(v); }},
        {"gps_search_connection_type",
         [](Job& job, const char* v) { job.gps_search_connection_type = std::atoi(v); }},
        {"gps_search_port_type", [](Job& job, const char* v) { job.gps_search_port_type = std::atoi(v); }},
        {"gps_search_ignore_verticals",
         [](Job& job, const char* v) { job.gps_search_ignore_verticals = std::atoi(v); }},
        {"gps_search_auto_localization",
         [](Job& job, const char* v) { job.gps_search_auto_localization = std::atoi(v); }},
        {"gps_search_lock_localization",
         [](Job& job, const char* v) { job.gps_search_lock_localization = std::atoi(v); }},
        {"monitoring_enabled", [](Job& job, const char* v) { job.monitoring_enabled = std::atoi(v); }},
        {"monitoring_num_retries",
         [](Job& job, const char* v) { job.monitoring_num_retries = std::atoi(v); }},
        {"monitoring_time_between_cycles",
         [](Job& job, const char* v) { job.monitoring_time_between_cycles = std::atoi(v); }},
        {"monitoring_cycle_period",
         [](Job& job, const char* v) { job.monitoring_cycle_period = std::atoi(v); }},
        {"monitoring_num_cyles", [](Job& job, const char* v) { job.monitoring_num_cyles = std::atoi(v); }},
        {"monitoring_num_sets", [](Job& job, const char* v) { job.monitoring_num_sets = std::atoi(v); }},
        {"bSDRreduce", [](Job& job, const char* v) { job.bSDRreduce = std::atoi(v); }},
        {"bStkByIntersect", [](Job& job, const char* v) { job.bStkByIntersect = std::atoi(v); }},
        {"bInverse2D", [](Job& job, const char* v) { job.bInverse2D = std::atoi(v); }},
        {"offsetPtStkMethod", [](Job& job, const char* v) { job.offsetPtStkMethod = std::atoi(v); }},
        {"bReviewSetReadings", [](Job& job, const char* v) { job.bReviewSetReadings = std::atoi(v); }},
        {"bReviewSetReports", [](Job& job, const char* v) { job.bReviewSetReports = std::atoi(v); }},
        {"angle_only_resec", [](Job& job, const char* v) { job.angle_only_resec = std::atoi(v); }},
        {"ignoreElev", [](Job& job, const char* v) { job.ignoreElev = std::atoi(v); }},
        {"ttlSets", [](Job& job, const char* v) { job.ttlSets = std::atoi(v); }},
        {"distSE_PPM", [](Job& job, const char* v) { job.distSE_PPM = std::atoi(v); }},
        {"trigLevReviewBeforeStore",
         [](Job& job, const char* v) { job.trigLevReviewBeforeStore = std::atoi(v); }},
        {"trigLevUseRoad", [](Job& job, const char* v) { job.trigLevUseRoad = std::atoi(v); }},
        {"trigLevDirRev_BMTP", [](Job& job, const char* v) { job.trigLevDirRev_BMTP = std::atoi(v); }},
        {"trigLevDirRev_SS", [](Job& job, const char* v) { job.trigLevDirRev_SS = std::atoi(v); }},
        {"trigLevDirRev_STA", [](Job& job, const char* v) { job.trigLevDirRev_STA = std::atoi(v); }},
        {"base_oem_ver", [](Job& job, const char* v) { job.base_oem_ver = std::atoi(v); }},
        {"advavg_busetime", [](Job& job, const char* v) { job.advavg_busetime = std::atoi(v); }},
        {"advavg_isbeepon", [](Job& job, const char* v) { job.advavg_isbeepon = std::atoi(v); }},
        {"advavg_isincrementonlyvalidreading",
         [](Job& job, const char* v) { job.advavg_isincrementonlyvalidreading = std::atoi(v); }},
        {"advavg_isAlwaysDisplayAverageStats",
         [](Job& job, const char* v) { job.advavg_isAlwaysDisplayAverageStats = std::atoi(v); }},
        {"bUseInternalGNSSTiltSensor",
         [](Job& job, const char* v) { job.bUseInternalGNSSTiltSensor = std::atoi(v); }},
        {"showslpstakeinstk", [](Job& job, const char* v) { job.showslpstakeinstk = std::atoi(v); }},
        {"showTurnToZero", [](Job& job, const char* v) { job.showTurnToZero = std::atoi(v); }},
        {"advavg_islogaverage", [](Job& job, const char* v) { job.advavg_islogaverage = std::atoi(v); }},
        {"use_virtual_joystick", [](Job& job, const char* v) { job.use_virtual_joystick = std::atoi(v); }},
        {"m_dc_compass_use_auto_magnetic_declination",
         [](Job& job, const char* v) { job.m_dc_compass_use_auto_magnetic_declination = std::atoi(v); }},
        {"bUseInstrViewpoint", [](Job& job, const char* v) { job.bUseInstrViewpoint = std::atoi(v); }},
        {"stake_diff", [](Job& job, const char* v) { job.stake_diff = std::atof(v); }},
        {"stake_diff_proximity", [](Job& job, const char* v) { job.stake_diff_proximity = std::atof(v); }},
        {"shp_dist_diff", [](Job& job, const char* v) { job.shp_dist_diff = std::atof(v); }},
        {"shp_defl_ang_diff", [](Job& job, const char* v) { job.shp_defl_ang_diff = std::atof(v); }},
        {"navigate_diff", [](Job& job, const char* v) { job.navigate_diff = std::atof(v); }},
        {"auto_valXY", [](Job& job, const char* v) { job.auto_valXY = std::atof(v); }},
        {"auto_valZ", [](Job& job, const char* v) { job.auto_valZ = std::atof(v); }},
        {"auto_valTime", [](Job& job, const char* v) { job.auto_valTime = std::atof(v); }},
        {"auto_valTimeTol", [](Job& job, const char* v) { job.auto_valTimeTol = std::atof(v); }},
        {"auto_valDistTol", [](Job& job, const char* v) { job.auto_valDistTol = std::atof(v); }},
        {"m_mp_latitude", [](Job& job, const char* v) { job.m_mp_latitude = std::atof(v); }},
        {"m_mp_longitude", [](Job& job, const char* v) { job.m_mp_longitude = std::atof(v); }},
        {"m_mp_elv", [](Job& job, const char* v) { job.m_mp_elv = std::atof(v); }},
        {"m_mp_elv_mask", [](Job& job, const char* v) { job.m_mp_elv_mask = std::atof(v); }},
        {"m_ts_gridifier_delta", [](Job& job, const char* v) { job.m_ts_gridifier_delta = std::atof(v); }},
        {"m_ts_gridifier_min_dist",
         [](Job& job, const char* v) { job.m_ts_gridifier_min_dist = std::atof(v); }},
        {"m_ts_gridifier_max_dist",
         [](Job& job, const char* v) { job.m_ts_gridifier_max_dist = std::atof(v); }},
        {"m_ts_gridifier_diff_dist",
         [](Job& job, const char* v) { job.m_ts_gridifier_diff_dist = std::atof(v); }},
        {"insthgt", [](Job& job, const char* v) { job.insthgt = std::atof(v); }},
        {"backsight_azi_val_resection",
         [](Job& job, const char* v) { job.backsight_azi_val_resection = std::atof(v); }},
        {"tol_hobs", [](Job& job, const char* v) { job.tol_hobs = std::atof(v); }},
        {"tol_vobs", [](Job& job, const char* v) { job.tol_vobs = std::atof(v); }},
        {"pcptdmaxdeviation", [](Job& job, const char* v) { job.pcptdmaxdeviation = std::atof(v); }},
        {"pcptdminradiusbestfitcircle",
         [](Job& job, const char* v) { job.pcptdminradiusbestfitcircle = std::atof(v); }},
        {"ss_first_offset", [](Job& job, const char* v) { job.ss_first_offset = std::atof(v); }},
        {"voffset1", [](Job& job, const char* v) { job.voffset1 = std::atof(v); }},
        {"voffset2", [](Job& job, const char* v) { job.voffset2 = std::atof(v); }},
        {"ss_second_offset", [](Job& job, const char* v) { job.ss_second_offset = std::atof(v); }},
        {"gridinterval", [](Job& job, const char* v) { job.gridinterval = std::atof(v); }},
        {"dDegreeCurv", [](Job& job, const char* v) { job.dDegreeCurv = std::atof(v); }},
        {"cont_intvl", [](Job& job, const char* v) { job.cont_intvl = std::atof(v); }},
        {"xs_round_val", [](Job& job, const char* v) { job.xs_round_val = std::atof(v); }},
        {"gps_search_elv_offset", [](Job& job, const char* v) { job.gps_search_elv_offset = std::atof(v); }},
        {"monitoring_tol_ref_3d", [](Job& job, const char* v) { job.monitoring_tol_ref_3d = std::atof(v); }},
        {"monitoring_tol_ref_2d", [](Job& job, const char* v) { job.monitoring_tol_ref_2d = std::atof(v); }},
        {"monitoring_tol_ref_elv",
         [](Job& job, const char* v) { job.monitoring_tol_ref_elv = std::atof(v); }},
        {"monitoring_tol_stat_3d",
         [](Job& job, const char* v) { job.monitoring_tol_stat_3d = std::atof(v); }},
        {"monitoring_tol_stat_2d",
         [](Job& job, const char* v) { job.monitoring_tol_stat_2d = std::atof(v); }},
        {"monitoring_tol_stat_elv",
         [](Job& job, const char* v) { job.monitoring_tol_stat_elv = std::atof(v); }},
        {"monitoring_tol_kin_3d", [](Job& job, const char* v) { job.monitoring_tol_kin_3d = std::atof(v); }},
        {"monitoring_tol_kin_2d", [](Job& job, const char* v) { job.monitoring_tol_kin_2d = std::atof(v); }},
        {"monitoring_tol_kin_elv",
         [](Job& job, const char* v) { job.monitoring_tol_kin_elv = std::atof(v); }},
        {"distSE_cnstnt", [](Job& job, const char* v) { job.distSE_cnstnt = std::atof(v); }},
        {"angSE_point", [](Job& job, const char* v) { job.angSE_point = std::atof(v); }},
        {"angSE_read", [](Job& job, const char* v) { job.angSE_read = std::atof(v); }},
        {"IPSE", [](Job& job, const char* v) { job.IPSE = std::atof(v); }},
        {"rodSE", [](Job& job, const char* v) { job.rodSE = std::atof(v); }},
        {"trigLevStnInterval", [](Job& job, const char* v) { job.trigLevStnInterval = std::atof(v); }},
        {"advavg_dminutes", [](Job& job, const char* v) { job.advavg_dminutes = std::atof(v); }},
        {"m_dc_compass_user_magnetic_declination_deg",
         [](Job& job, const char* v) { job.m_dc_compass_user_magnetic_declination_deg = std::atof(v); }},
        {"m_tile_image_map_wms_url",
         [](Job& job, const char* v) { job.m_tile_image_map_wms_url = String(v); }},
        {"m_tile_image_map_wms_url_dcp",
         [](Job& job, const char* v) { job.m_tile_image_map_wms_url_dcp = String(v); }},
        {"m_tile_image_map_wms_layer",
         [](Job& job, const char* v) { job.m_tile_image_map_wms_layer = String(v); }},
        {"m_tile_image_map_tms_tile_map.name",
         [](Job& job, const char* v) { job.m_tile_image_map_tms_tile_map.name = String(v); }},
        {"m_tile_image_map_tms_tile_map.baseUrl",
         [](Job& job, const char* v) { job.m_tile_image_map_tms_tile_map.baseUrl = String(v); }},
        {"m_tile_image_map_wmts_layer.title",
         [](Job& job, const char* v) { job.m_tile_image_map_wmts_layer.title = String(v); }},
        {"m_tile_image_map_wmts_layer.identifier",
         [](Job& job, const char* v) { job.m_tile_image_map_wmts_layer.identifier = String(v); }},
        {"m_tile_image_map_wmts_layer.baseUrl",
         [](Job& job, const char* v) { job.m_tile_image_map_wmts_layer.baseUrl = String(v); }},
        {"m_tile_image_map_wmts_layer.style",
         [](Job& job, const char* v) { job.m_tile_image_map_wmts_layer.style = String(v); }},
        {"m_tile_image_map_wmts_layer.tileMatrix",
         [](Job& job, const char* v) { job.m_tile_image_map_wmts_layer.tileMatrix = String(v); }},
        {"m_ts_gridifier_is_topo",
         [](Job& job, const char* v) { job.m_ts_gridifier_is_topo = ReadIniFlag(v, 1); }},
        {"chWCSIcon", [](Job& job, const char* v) { job.chWCSIcon = ReadIniFlag(v, 1); }},
        {"uUseStkNearPt", [](Job& job, const char* v) { job.uUseStkNearPt = ReadIniFlag(v, 1); }},
        {"stake_station_interval",
         [](Job& job, const char* v) { job.stake_station_interval = ReadIniFlag(v, 1); }},
        {"m_ts_gridifier_is_topo",
         [](Job& job, const char* v) { job.m_ts_gridifier_is_topo = ReadIniFlag(v, 1); }},
        {"m_tile_image_map_is_active",
         [](Job& job, const char* v) { job.m_tile_image_map_is_active = ReadIniFlag(v, 0); }},
        {"uAllowRVQAnalysis", [](Job& job, const char* v) { job.uAllowRVQAnalysis = ReadIniFlag(v, 0); }},
        {"ushowsosicode", [](Job& job, const char* v) { job.ushowsosicode = ReadIniFlag(v, 0); }},
        {"uRepFooter", [](Job& job, const char* v) { job.uRepFooter = ReadIniFlag(v, 0); }},
        {"uUseRVQAnalysisNew", [](Job& job, const char* v) { job.uUseRVQAnalysisNew = ReadIniFlag(v, 0); }},
        {"uAllowNavigate", [](Job& job, const char* v) { job.uAllowNavigate = ReadIniFlag(v, 0); }},
        {"uAllowGPSCheckLevel", [](Job& job, const char* v) { job.uAllowGPSCheckLevel = ReadIniFlag(v, 0); }},
        {"uCorrectForTilt", [](Job& job, const char* v) { job.uCorrectForTilt = ReadIniFlag(v, 0); }},
        {"uAllowProximityStk", [](Job& job, const char* v) { job.uAllowProximityStk = ReadIniFlag(v, 0); }},
        {"uFitStringsNEZ", [](Job& job, const char* v) { job.uFitStringsNEZ = ReadIniFlag(v, 0); }},
        {"uUseSmallFont", [](Job& job, const char* v) { job.uUseSmallFont = ReadIniFlag(v, 0); }},
        {"uautosaveptsblkscrtdxf",
         [](Job& job, const char* v) { job.uautosaveptsblkscrtdxf = ReadIniFlag(v, 0); }},
        {"uforceunusedcodeslay",
         [](Job& job, const char* v) { job.uforceunusedcodeslay = ReadIniFlag(v, 0); }},
        {"ts_prompt_setup", [](Job& job, const char* v) { job.ts_prompt_setup = ReadIniFlag(v, 0); }},
        {"uRefShowStkPos", [](Job& job, const char* v) { job.uRefShowStkPos = ReadIniFlag(v, 0); }},
        {"uRefShowStkPosDirections",
         [](Job& job, const char* v) { job.uRefShowStkPosDirections = ReadIniFlag(v, 0); }},
        {"uUseRefStkPosAutoDesc",
         [](Job& job, const char* v) { job.uUseRefStkPosAutoDesc = ReadIniFlag(v, 0); }},
        {"chWCSIcon", [](Job& job, const char* v) { job.chWCSIcon = ReadIniFlag(v, 1); }},
        {"uUseJobSWCStyle", [](Job& job, const char* v) { job.uUseJobSWCStyle = ReadIniFlag(v, 0); }},
        {"uUseJobNLSStyle", [](Job& job, const char* v) { job.uUseJobNLSStyle = ReadIniFlag(v, 0); }},
        {"uJobIsGISPromptStkPtsStyle",
         [](Job& job, const char* v) { job.uJobIsGISPromptStkPtsStyle = ReadIniFlag(v, 0); }},
        {"uJobIsGISPromptStkPts",
         [](Job& job, const char* v) { job.uJobIsGISPromptStkPts = ReadIniFlag(v, 0); }},
        {"uJobStorePhotoPtToRw5",
         [](Job& job, const char* v) { job.uJobStorePhotoPtToRw5 = ReadIniFlag(v, 0); }},
        {"uSkipGISStoreBtnHgtDesc",
         [](Job& job, const char* v) { job.uSkipGISStoreBtnHgtDesc = ReadIniFlag(v, 0); }},
        {"uUseStkNearPt", [](Job& job, const char* v) { job.uUseStkNearPt = ReadIniFlag(v, 1); }},
        {"isGraphicIcons", [](Job& job, const char* v) { job.isGraphicIcons = ReadIniFlag(v, 0); }},
        {"uPointSymbolsIsOn", [](Job& job, const char* v) { job.uPointSymbolsIsOn = ReadIniFlag(v, 0); }},
        {"uCtrlMapPts", [](Job& job, const char* v) { job.uCtrlMapPts = ReadIniFlag(v, 0); }},
        {"uLayerizedPtsIsOn", [](Job& job, const char* v) { job.uLayerizedPtsIsOn = ReadIniFlag(v, 0); }},
        {"uPtsInfoColorLayerOn",
         [](Job& job, const char* v) { job.uPtsInfoColorLayerOn = ReadIniFlag(v, 0); }},
        {"uAutoStorePtCentroid",
         [](Job& job, const char* v) { job.uAutoStorePtCentroid = ReadIniFlag(v, 0); }},
        {"uAutoStorePtF2FMap", [](Job& job, const char* v) { job.uAutoStorePtF2FMap = ReadIniFlag(v, 0); }},
        {"uFastGISPointFeature",
         [](Job& job, const char* v) { job.uFastGISPointFeature = ReadIniFlag(v, 0); }},
        {"uPrependPtNameToPhotoName",
         [](Job& job, const char* v) { job.uPrependPtNameToPhotoName = ReadIniFlag(v, 0); }},
        {"uUseUniqueLineIDs", [](Job& job, const char* v) { job.uUseUniqueLineIDs = ReadIniFlag(v, 0); }},
        {"uForceOVs", [](Job& job, const char* v) { job.uForceOVs = ReadIniFlag(v, 0); }},
        {"uAutoRecallLastGISValues",
         [](Job& job, const char* v) { job.uAutoRecallLastGISValues = ReadIniFlag(v, 0); }},
        {"uF2FElevDiff", [](Job& job, const char* v) { job.uF2FElevDiff = ReadIniFlag(v, 0); }},
        {"uSkipLinCode", [](Job& job, const char* v) { job.uSkipLinCode = ReadIniFlag(v, 0); }},
        {"uAfterStoreHDesc", [](Job& job, const char* v) { job.uAfterStoreHDesc = ReadIniFlag(v, 0); }},
        {"uLPDigitsMeasPositions",
         [](Job& job, const char* v) { job.uLPDigitsMeasPositions = ReadIniFlag(v, 0); }},
        {"uIncrVisStkGps", [](Job& job, const char* v) { job.uIncrVisStkGps = ReadIniFlag(v, 0); }},
        {"uCombineCodeLayer", [](Job& job, const char* v) { job.uCombineCodeLayer = ReadIniFlag(v, 0); }},
        {"uForceCodeSepBefNumVal",
         [](Job& job, const char* v) { job.uForceCodeSepBefNumVal = ReadIniFlag(v, 0); }},
        {"uRefCenterline", [](Job& job, const char* v) { job.uRefCenterline = ReadIniFlag(v, 0); }},
        {"uMasterCenterline", [](Job& job, const char* v) { job.uMasterCenterline = ReadIniFlag(v, 0); }},
        {"uMultipleMPtID", [](Job& job, const char* v) { job.uMultipleMPtID = ReadIniFlag(v, 0); }},
        {"uPtAvgForceXYZECEF", [](Job& job, const char* v) { job.uPtAvgForceXYZECEF = ReadIniFlag(v, 0); }},
        {"uPtAvgResult", [](Job& job, const char* v) { job.uPtAvgResult = ReadIniFlag(v, 0); }},
        {"uskip_hgtdesc_off", [](Job& job, const char* v) { job.uskip_hgtdesc_off = ReadIniFlag(v, 0); }},
        {"stake_station_interval",
         [](Job& job, const char* v) { job.stake_station_interval = ReadIniFlag(v, 1); }},
    };
    return readers;
}

// The left offsets are kept negative; a zero stays a plain zero so the file does not gain "-0".
double NegativeOrZero(double value)
{
    return value == 0.0 ? 0.0 : -std::abs(value);
}

void CopyFixedText(char* target, std::size_t size, const char* value)
{
    std::snprintf(target, size, "%s", value);
}

// Reads the keys whose values are tested or converted, or that act beyond their own member.
// True when the key was one of them.
bool ReadConvertedKey(Job& job, const std::string& key, char* value, ReadIniState& state)
{
    const char* v = value;
    auto is = [&key](const char* name) { return key == name; };
    if (is("rh_on"))
        job.rh_on = ReadIniBool(v, 0);
    else if (is("showcodelistdesc"))
        job.showcodelistdesc = ReadIniInt(v, 0, -1, 3);
    else if (is("useeglpnt"))
        job.useeglpnt = ReadIniInt(v, 0, 0, 20);
    else if (is("nDigitsTxtElev"))
        job.nDigitsTxtElev = ReadIniInt(v, 2, 0, 9);
    else if (is("use_single_btclick_store_cols"))
        job.use_single_btclick_store_cols = ReadIniInt(v, 1, 0, 6);
    else if (is("use_single_btclick_store_rows"))
        job.use_single_btclick_store_rows = ReadIniInt(v, 1, 0, 4);
    else if (is("use_single_btclick_store_cols_p"))
        job.use_single_btclick_store_cols_p = ReadIniInt(v, 1, 0, 4);
    else if (is("use_single_btclick_store_rows_p"))
        job.use_single_btclick_store_rows_p = ReadIniInt(v, 1, 0, 6);
    else if (is("os_data.position"))
        os_data.position = ReadIniInt(v, 2, 0, 4);
    else if (is("AngleUnit"))
        job.AngleUnit = ReadIniIntInList(v, 0, "0,1,4,5");
    else if (is("LLUnit"))
        job.LLUnit = ReadIniIntInList(v, 0, "0,4");
    else if (is("DistanceUnit"))
    {
        job.DistanceUnit = ReadIniIntInList(v, 1, "0,1,2");
        state.distanceUnitRead = true;
    }
    else if (is("useUtilXSct"))
        job.useUtilXSct = ReadIniIntInList(v, 0, "0,1,2,4");
    else if (is("uShowTextViewBtns"))
        job.uShowTextViewBtns = ReadIniCharInSet(v, "012", 3, '0');
    else if (is("uMaxMapViewOption"))
        job.uMaxMapViewOption = ReadIniCharInSet(v, "012", 3, '0');
    else if (is("uTypeValueRefPos"))
        job.uTypeValueRefPos = ReadIniCharInSet(v, "012", 3, '1');
    else if (is("chGISAttribute"))
        job.chGISAttribute = ReadIniChar(v, '1');
    else if (is("expdxfopt"))
        job.expdxfopt = ReadIniChar(v, 'o');
    else if (is("lastUsedExtAscii"))
        job.lastUsedExtAscii = ReadIniChar(v, '0');
    else if (is("os_data.isright"))
        os_data.isright = ReadIniChar(v, '0');
    // The statistics constants are fixed: any value in the file gives the same number.
    else if (is("val_apriori"))
        job.val_apriori = 1.0;
    else if (is("val_chi_g2"))
        job.val_chi_g2 = 23.0258509;
    else if (is("val_chi_h"))
        job.val_chi_h = 4.41717342;
    else if (is("err_level_g2"))
        job.err_level_g2 = 1e-05;
    else if (is("err_level_h"))
        job.err_level_h = 1e-05;
    else if (is("signif_level_g2"))
        job.signif_level_g2 = 0.99999;
    else if (is("signif_level_h"))
        job.signif_level_h = 0.99999;
    else if (is("os_data.station"))
        os_data.station = ReadIniDouble(v, 0.0, -98765432.1, 98765432.1);
    else if (is("os_data.xslopel"))
        os_data.xslopel = ReadIniDouble(v, 0.0, -98765432.1, 98765432.1);
    else if (is("os_data.xsloper"))
        os_data.xsloper = ReadIniDouble(v, 0.0, -98765432.1, 98765432.1);
    else if (is("os_data.increment"))
        os_data.increment = ReadIniDouble(v, 10.0, -98765432.1, 98765432.1);
    else if (is("os_data.offsetl"))
        os_data.offsetl = NegativeOrZero(ReadIniDouble(v, 0.0, -98765432.1, 98765432.1));
    else if (is("os_data.offsetr"))
        os_data.offsetr = std::abs(ReadIniDouble(v, 0.0, -98765432.1, 98765432.1));
    else if (is("os_data.offset_eorl"))
        os_data.offset_eorl = NegativeOrZero(std::atof(v));
    else if (is("os_data.heightl"))
        os_data.heightl = std::atof(v);
    else if (is("os_data.heightr"))
        os_data.heightr = std::atof(v);
    else if (is("os_data.offset_eorr"))
        os_data.offset_eorr = std::atof(v);
    else if (is("os_data.cutsheet_elv"))
        os_data.cutsheet_elv = std::atof(v);
    else if (is("os_data.stake_curb"))
        os_data.stake_curb = std::atoi(v);
    else if (is("os_data.cl_mode"))
        os_data.cl_mode = std::atoi(v);
    else if (is("os_data.pro_mode"))
        os_data.pro_mode = std::atoi(v);
    else if (is("os_settings.use_cutfile"))
        os_settings.use_cutfile = std::atoi(v);
    else if (is("os_settings.use_startend"))
        os_settings.use_startend = std::atoi(v);
    else if (is("os_settings.use_scttsf"))
        os_settings.use_scttsf = std::atoi(v);
    else if (is("os_settings.use_sctsta"))
        os_settings.use_sctsta = std::atoi(v);
    else if (is("os_settings.use_advbtnnone"))
        os_settings.use_advbtnnone = std::atoi(v);
    else if (is("os_settings.use_PI"))
        os_settings.use_PI = std::atoi(v);
    else if (is("os_settings.use_PVC"))
        os_settings.use_PVC = std::atoi(v);
    else if (is("os_settings.use_highlow"))
        os_settings.use_highlow = std::atoi(v);
    else if (is("os_data.ha_string"))
        SetHeapStringOrFree(&os_data.ha_string, v);
    else if (is("os_data.va_string"))
        SetHeapStringOrFree(&os_data.va_string, v);
    else if (is("os_data.crdfile"))
        SetHeapStringOrFree(&os_data.crdfile, v);
    else if (is("os_settings.cutfile"))
        SetHeapStringOrFree(&os_settings.cutfile, v);
    else if (is("azi_type"))
    {
        const long n = std::atol(v);
        job.azi_type = n == 0 || n == 1 ? n : 0;
    }
    else if (is("usecodetable") || is("skipstknextpt") || is("prompt_first_coord") || is("prompt_units") ||
             is("load_roads"))
    {
        const long n = std::atol(v);
        const int32_t result = n == 0 || n == 1 ? static_cast<int32_t>(n) : 1;
        if (is("usecodetable"))
            job.usecodetable = result;
        else if (is("skipstknextpt"))
            job.skipstknextpt = result;
        else if (is("prompt_first_coord"))
            job.prompt_first_coord = result;
        else if (is("prompt_units"))
            job.prompt_units = result;
        else
            job.load_roads = result;
    }
    else if (is("recip_calc"))
    {
        const int n = std::atoi(v);
        job.recip_calc = n > 1 ? 1 : n;
    }
    else if (is("OptimalDistUnitsStyles"))
        job.OptimalDistUnitsStyles = std::atoi(v) == 1 ? 1 : 0;
    else if (is("nTypeDwgCrt"))
    {
        const int n = std::atoi(v);
        job.nTypeDwgCrt = n >= 0 && n <= 3 ? n : 0;
    }
    else if (is("uPlineDetailsIsOn"))
    {
        const int n = std::atoi(v) & 0xFF;
        job.uPlineDetailsIsOn = n <= 1 ? n : 0;
    }
    else if (is("uGeotiffFile"))
    {
        const int n = std::atoi(v) & 0xFF;
        job.uGeotiffFile = n <= 1 ? n : 0;
    }
    else if (is("use_last_cutsheets"))
    {
        const int n = std::atoi(v) & 0xFF;
        job.use_last_cutsheets = n >= 1 && n <= 3 ? n : 0;
    }
    else if (is("cameraResolutionOption"))
    {
        const int n = std::atoi(v);
        job.cameraResolutionOption = n == 1 || n == 2 ? n : 0;
    }
    else if (is("increment_next_stk_pt"))
    {
        if (std::atoi(v) == 0)
            job.increment_next_stk_pt = 0;
    }
    else if (is("uAllowNumAutoCodes"))
        job.uAllowNumAutoCodes = std::atoi(v) == 1 ? '1' : '0';
    else if (is("uHt2RunAction"))
        job.uHt2RunAction = 0;
    else if (is("use_template_code_list"))
        job.use_template_code_list = 0;
    else if (is("m_min_solution_type"))
        job.m_min_solution_type = GetGPSSolutionTypeFromString(String(v));
    else if (is("roadFilesCnvSett"))
        job.roadFilesCnvSett = static_cast<int32_t>(std::atol(v));
    else if (is("m_survey_level_instrument"))
        job.m_survey_level_instrument = std::atoi(v) & 0xFF;
    else if (is("m_level_settings->m_bauds"))
        job.m_level_settings.m_bauds = std::atoi(v) & 0xFF;
    else if (is("m_level_settings->m_stop_bits"))
        job.m_level_settings.m_stop_bits = std::atoi(v) & 0xFF;
    else if (is("m_level_settings->m_parities"))
        job.m_level_settings.m_parities = std::atoi(v) & 0xFF;
    else if (is("m_level_settings->m_portnum"))
        job.m_level_settings.m_portnum = std::atoi(v) & 0xFF;
    else if (is("m_level_settings->m_staff_mode"))
        job.m_level_settings.m_staff_mode = std::atoi(v) & 0xFF;
    else if (is("m_level_settings->m_beep_on_chbx"))
        job.m_level_settings.m_beep_on_chbx = (std::atoi(v) & 0xFF) == 1 ? 1 : 0;
    else if (is("use_last_control"))
        job.use_last_control = std::atoi(v) & 0xFF;
    else if (is("m_dc_internet_ras_sel"))
    {
        String text(v);
        job.m_dc_internet_ras_sel.Assign(text.c_str(), text.Length() > 30 ? 30 : text.Length());
    }
    else
        return false;
    return true;
}

// Keys with side effects or targets outside the plain members. True when the key was one of them.
bool ReadSideEffectKey(Job& job, const std::string& key, char* value, ReadIniState& state)
{
    const char* v = value;
    auto is = [&key](const char* name) { return key == name; };
    if (is("g_inst_type"))
        InstrumentSelection::Current().Read(String(v));
    else if (is("crdfile"))
        job.SetCoordinateFilePath(v, 1024);
    else if (is("job_name"))
    {
        job.SetJobName(v);
        job.UpdateJobName();
    }
    else if (is("previous_job_name"))
        SetHeapString(&job.previous_job_name, v, true);
    else if (is("controlfile"))
        job.SetControlFileFromSetting(v);
    else if (is("is_metric"))
    {
        job.is_metric = std::atoi(v);
        SetGlobalUnitSystem(job.is_metric);
    }
    else if (is("new_format"))
    {
        job.new_format = std::atoi(v);
        job.GetCrdFile().SetNewFileKind(job.new_format);
    }
    else if (is("pntno2"))
        job.SetNextPointId(v);
    else if (is("nPtIdIncrement"))
    {
        const int n = std::atoi(v);
        job.SetPointIdIncrement((n >= -100 && n <= -1) || (n >= 1 && n <= 100) ? n : 1);
    }
    else if (is("intervalpnt2_desc"))
        job.intervalpnt2.SetDescChars(v);
    else if (is("start_ptno"))
        job.start_point.SetNameChars(v);
    else if (is("start_desc"))
        job.start_point.SetDescChars(v);
    else if (is("start_nor"))
        job.start_point.SetAxisValue(std::atof(v), 1, false);
    else if (is("start_eas"))
        job.start_point.SetAxisValue(std::atof(v), 0, false);
    else if (is("start_elv"))
        job.start_point.SetAxisValue(std::atof(v), 2, false);
    else if (is("g_bUseSound"))
        g_bUseSound = std::atoi(v) != 0 ? 1 : 0;
    else if (is("UsePopupKeyboard"))
        UsePopupKeyboard = std::atoi(v);
    else if (is("AngleOnlyStopReminder"))
        AngleOnlyStopReminder = std::atoi(v);
    else if (is("BPRecordFailureStopReminder"))
        BPRecordFailureStopReminder = std::atoi(v);
    else if (is("SetAngleAndReadPreferredStopReminder"))
        SetAngleAndReadPreferredStopReminder = std::atoi(v);
    else if (is("WarnRTCMProjReceivedReminder"))
        WarnRTCMProjReceivedReminder = std::atoi(v);
    else if (is("GlobalNorthOrder"))
        GlobalNorthOrder = std::atoi(v);
    else if (is("uViewResMax"))
        job.uViewResMax = std::atoi(v) & 0xFF;
    else if (is("fixed_only"))
        job.m_min_solution_type = std::atoi(v) == 1 ? 4 : 1;
    else if (is("bTrackAfterReading"))
        job.after_reading_trackstat = std::atoi(v) != 0 ? 1 : 5;
    else if (is("zone"))
        state.legacyZone = std::atoi(v);
    else if (is("m_mp_obstructions"))
    {
        const char* comma = std::strchr(v, ',');
        if (comma != nullptr)
        {
            Coord pair;
            pair.x = std::atof(std::string(v, std::min<std::size_t>(comma - v, 15)).c_str());
            pair.y = std::atof(std::string(comma + 1).substr(0, 15).c_str());
            job.m_mp_obstructions.push_back(pair);
        }
    }
    else if (is("geotifffil") || is("templatedxffile") || is("gps_search_filename"))
    {
        char path[1024];
        CopyFixedText(path, sizeof path, v);
        if (IsValidIniPath(path, sizeof path, 0, 0) != 0)
        {
            char** target = is("geotifffil")
                                ? &job.geotifffil
                                : (is("templatedxffile") ? &job.templatedxffile : &job.gps_search_filename);
            SetHeapString(target, path, true);
        }
    }
    else if (is("codefile"))
    {
        char path[1024];
        CopyFixedText(path, sizeof path, v);
        if (IsValidIniPath(path, sizeof path, 1, 0) != 0)
            job.MakeCodeFilePath(path, &job.codefile);
    }
    else if (is("last_used_symbol"))
        SetHeapStringOrFree(&job.last_used_symbol, v);
    else if (is("xs_cutsheet_file"))
        SetHeapStringOrFree(&job.xs_cutsheet_file, v);
    else if (is("InstConfigFile"))
        CopyFixedText(job.InstConfigFile, sizeof job.InstConfigFile, v);
    else if (is("NTRIPMountPoint"))
        CopyFixedText(job.NTRIPMountPoint, sizeof job.NTRIPMountPoint, v);
    else if (is("gps_search_bt_address"))
        CopyFixedText(job.gps_search_bt_address, sizeof job.gps_search_bt_address, v);
    else if (is("f_name") || is("loc_name_rtk"))
    {
        if (job.use_last_align != 0 && !job.HasJobSettingsFile())
        {
            char path[1024];
            CopyFixedText(path, sizeof path, v);
            if (IsValidIniPath(path, sizeof path, 0, 0) != 0)
            {
                if (is("f_name"))
                    CopyFixedText(state.fName, sizeof state.fName, path);
                else
                    CopyFixedText(job.loc_name_rtk, sizeof job.loc_name_rtk, path);
            }
        }
    }
    else if (key.rfind("laser_", 0) == 0 || is("target_hgt"))
        ReadLaserKey(*job.EnsureLaserSettings(), key, v);
    else if (key.rfind("depth_", 0) == 0)
        ReadDepthKey(*job.EnsureDepthSounderSettings(), key, v);
    else if (is("light_port_index"))
        job.EnsureLightBarSettings()->light_port_index = std::atoi(v);
    else if (is("light_type"))
        job.EnsureLightBarSettings()->light_type = std::atoi(v);
    else if (is("grade_tolerance"))
        job.EnsureLightBarSettings()->grade_tolerance = std::atof(v);
    else if (is("base_hgt_at_rover_meters"))
        job.base_hgt_at_rover_meters = std::atof(v);
    else if (is("base_slant_at_rover"))
        job.base_slant_at_rover = std::atoi(v);
    else if (is("base_ant_at_rover_offset_type"))
        job.base_ant_at_rover_offset_type = std::atoi(v);
    else if (is("base_ant_at_rover"))
        SetHeapString(&job.base_ant_at_rover, v, true);
    else
        return false;
    return true;
}
} // namespace

void ReadProgramSettingsLine(Job& job, const std::string& line, ReadIniState& state)
{
    if (line.size() + 1 < 3)
        return;
    const std::size_t equals = line.find('=');
    const std::string key = equals == std::string::npos ? line : line.substr(0, equals);
    std::string valueText = equals == std::string::npos ? line : line.substr(equals + 1);
    std::vector<char> value(valueText.begin(), valueText.end());
    value.push_back('\0');
    // The two blocks get their own keys; their readers take buffers of 1024 bytes.
    if (value.size() > 1024)
    {
        value.resize(1024);
        value.back() = '\0';
    }
    const auto& plain = PlainKeyReaders();
    if (auto found = plain.find(key); found != plain.end())
    {
        found->second(job, value.data());
        return;
    }
    if (ReadConvertedKey(job, key, value.data(), state) || ReadSideEffectKey(job, key, value.data(), state))
        return;
    if (job.ReadRoadSetting(value.data(), 1024, key.c_str()) != 0)
        return;
    job.ReadCoordinateSystemSetting(value.data(), 1024, key.c_str());
}

void read_ini(Job* job)
{
    LogFunctionEntryExit log(static_cast<DebugFilter>(2), "read_ini");
    if (job == nullptr)
        return;
    ReadIniState state;
    job->zone27 = job->zone83 = job->zone3TM = job->zoneNZCS = job->zoneNTF = job->zoneDANE34 = -1;

    std::ifstream file(WorkingCopyPath(), std::ios::binary);
    if (!file.is_open())
        file.open(ProgramCopyPath(), std::ios::binary);
    if (file.is_open())
    {
        // Lines are read whole: a long value never spills into a line of its own.
        std::string line;
        while (std::getline(file, line))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            ReadProgramSettingsLine(*job, line, state);
        }
        // A read that stopped on an error leaves the file's later settings unknown; rewriting it
        // from memory would lose them.
        job->m_settings_read_failed = file.bad() ? 1 : 0;
    }
    FinishProgramSettings(*job, state);
}

void CopyCut(char* target, std::size_t size, const char* text)
{
    if (target == nullptr || size == 0)
        return;
    const std::size_t length = text != nullptr ? strnlen(text, size - 1) : 0;
    if (length > 0)
        std::memcpy(target, text, length);
    target[length] = '\0';
}
