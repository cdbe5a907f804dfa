#include <core/job/IniValueReaders.h>
#include <core/job/Job.h>
#include <core/job/JobCrdFileListener.h>
#include <core/job/SettingsLineWriter.h>
#include <core/points/CrdFile.h>
#include <core/util/TextHelpers.h>
#include <cstdlib>
#include <cstring>
#include <platform/Folders.h>
#include <strings.h>
#include <vector>

OffsetStakeData os_data;
OffsetStakeSettings os_settings;
double g_StakeLimits[6] = {};

void ResetTemplateStakeData()
{
    TemplateStakeData fresh;
    fresh.desc = tplstkdata.desc;
    fresh.descref = tplstkdata.descref;
    fresh.srfref = tplstkdata.srfref;
    fresh.desc_grade_off1 = tplstkdata.desc_grade_off1;
    fresh.desc_grade_off2 = tplstkdata.desc_grade_off2;
    tplstkdata = fresh;
}

void ResetStakeLimits()
{
    g_StakeLimits[0] = g_StakeLimits[1] = 98765432.1;
    g_StakeLimits[2] = g_StakeLimits[3] = g_StakeLimits[4] = g_StakeLimits[5] = -98765432.1;
}

void ResetOffsetStakeData()
{
    OffsetStakeData fresh;
    fresh.ha_string = os_data.ha_string;
    fresh.va_string = os_data.va_string;
    fresh.crdfile = os_data.crdfile;
    fresh.increment = 10.0;
    fresh.position = 2;
    fresh.stake_curb = 1;
    fresh.isright = '0';
    os_data = fresh;
}

void ResetOffsetStakeSettings()
{
    OffsetStakeSettings fresh;
    fresh.cutfile = os_settings.cutfile;
    fresh.use_startend = 1;
    fresh.use_sctsta = 1;
    fresh.use_scttsf = 1;
    os_settings = fresh;
}

int32_t UsePopupKeyboard = 1;
int32_t AngleOnlyStopReminder = 0;
int32_t BPRecordFailureStopReminder = 0;
int32_t SetAngleAndReadPreferredStopReminder = 0;
int32_t WarnRTCMProjReceivedReminder = 0;
int32_t g_bUseSound = 0;
int32_t GlobalNorthOrder = 0;

namespace
{
// The place planning and the simulator start from when nothing else is known.
constexpr double kDefaultLatitude = 39.7392;
constexpr double kDefaultLongitude = -104.9903;
constexpr double kDefaultHeight = 1609.0;

bool ContainsNoCase(const char* text, const char* part)
{
    return text != nullptr && StrStrNoCase(text, part) != nullptr;
}
} // namespace

Job::Job(JobKind kind)
    : m_crd_file(std::make_unique<CrdFile>()), m_crd_listener(std::make_unique<JobCrdFileListener>()),
      kind_(kind)
{
    m_crd_listener->m_job = this;
    m_crd_file->SetObserver(m_crd_listener.get());
    m_crd_file->SetAllPointsTextIds(3569, 5593);
    m_gps_combined_scale_factor.SetOwner(this);
    m_ts_combined_scale_factor.SetOwner(this);
    InitOrFreeTexts(0);
    SetHeapString(&base_ant_at_rover, "ADVNULLANTENNA  NONE", true);
    SetDefaultSettings();
    SetNewJobPaths();

    // Values the factory defaults leave alone.
    loc_name_rtk[0] = '\0';
    m_base_from_rover_in_use = 0;
    FreeHeapString(&controlfile);
    gps_search_databits_index = 1;
    gps_search_port_num = 0;
    gps_search_baud_index = 0;
    gps_search_parity_index = 0;
    gps_search_stopbits_index = 0;
    gps_search_connection_type = 0;
    gps_search_port_type = 0;
    gps_search_auto_localization = 1;
    m_dc_compass_use_auto_magnetic_declination = 1;
    m_dc_compass_user_magnetic_declination_deg = 0.0;
    bUseInstrViewpoint = 1;
    use_mru_style_notes = 1;
    use_mru_save_style_notes = 1;
    uAllowNumAutoCodes = '1';
    m_survey_level_instrument = 1;
    use_single_btclick_store_cols = 5;
    use_single_btclick_store_rows = 3;
    use_single_btclick_store_cols_p = 3;
    use_single_btclick_store_rows_p = 5;

    read_ini(this);
    if (m_settings_read_failed == 0)
        write_ini(this, 1, 0);

    EnsureDepthSounderSettings();
    if (use_laser != 0 || use_lightbar != 0)
    {
        EnsureLaserSettings();
        EnsureLightBarSettings();
    }
    else
    {
        DropLaserSettings();
        DropLightBarSettings();
    }
    kindMark_ = kind == CurrentJobKind ? '0' : (kind == ControlJobKind ? '1' : '2');
    SetStoreDirectionMark(0, nullptr, false);
    m_store_direction_mark = '-';

    if (kind == CurrentJobKind)
    {
        // Opening the job: its own settings, the unit system and the coordinate system with the
        // localization and the project scale.
        read_inf_file(this, 1);
        SetGlobalUnitSystem(is_metric);
        if (is_metric == 1)
            DistanceUnit = 0;
        if (m_settings_read_failed == 0)
            write_ini(this, 1, 0);
        if (is_sp27 != 999)
            ApplyProjectionParameters();
        InitGeodetic();
        UpdateLocalizationSummary();
        ApplyLocalization();
        ApplyScaleFactor();
        if (bGeotiffFile == 0)
        {
            uGeotiffFile = 0;
            FreeHeapString(&geotifffil);
        }
    }
}

Job::~Job()
{
    // The listener goes before the coordinate file: the file must not report to it any more.
    m_crd_file->SetObserver(nullptr);
    FreeCodeGroups();
    ReleaseSystemGrids();
    FreeHeapString(&m_grid_datum_name);
    FreeHeapString(&m_last_once_message);
    InitOrFreeTexts(1);
    FreeHeapString(&job_name);
    FreeHeapString(&crdfile);
    FreeHeapString(&base_ant_at_rover);
    FreeHeapString(&m_job_info.cl_file_offsetstakeout);
    FreeHeapString(&m_job_info.pro_file_offsetstakeout);
}

namespace
{
// Heap texts that the factory defaults release.
char* Job::*const kDefaultedTexts[] = {
    &Job::last_used_surface,
    &Job::last_used_surface_mult_landxml,
    &Job::last_gis_stk_code,
    &Job::last_used_category,
    &Job::last_used_group,
    &Job::IsoPtsUse,
    &Job::trigLevLastFile,
    &Job::rnfil,
    &Job::clfil,
    &Job::refclfil,
    &Job::masterclfil,
    &Job::profil,
    &Job::tplfil,
    &Job::tsffil,
    &Job::tpsfil,
    &Job::supfil,
    &Job::tptfil,
    &Job::tgtfil,
    &Job::sctfil,
    &Job::fltfile,
    &Job::grdfile,
    &Job::rmfil,
    &Job::hdivclleftfil,
    &Job::hdivproleftfil,
    &Job::hdivclrightfil,
    &Job::hdivprorightfil,
    &Job::geotifffil,
    &Job::last_used_symbol,
    &Job::codefile,
    &Job::templatedxffile,
    &Job::loff_prefix,
    &Job::roff_prefix,
    &Job::xs_cutsheet_file,
    &Job::gps_search_filename,
    &Job::flctpt,
    &Job::flctcl,
    &Job::repfil,
    &Job::flctgrd,
    &Job::flctsts,
};
// Heap texts that keep their value through a reset to the factory defaults.
char* Job::*const kKeptTexts[] = {
    &Job::previous_job_name,
    &Job::controlfile,
    &Job::f_name,
};

void FreeOffsetStakeTexts()
{
    FreeHeapString(&tplstkdata.desc);
    FreeHeapString(&tplstkdata.descref);
    FreeHeapString(&tplstkdata.srfref);
    FreeHeapString(&tplstkdata.desc_grade_off1);
    FreeHeapString(&tplstkdata.desc_grade_off2);
    FreeHeapString(&os_data.ha_string);
    FreeHeapString(&os_data.va_string);
    FreeHeapString(&os_data.crdfile);
    FreeHeapString(&os_settings.cutfile);
}
} // namespace

void Job::InitOrFreeTexts(int freeTexts)
{
    for (char* Job::*member : kDefaultedTexts)
    {
        if (freeTexts != 0)
            FreeHeapString(&(this->*member));
        else
            this->*member = nullptr;
    }
    for (char* Job::*member : kKeptTexts)
    {
        if (freeTexts != 0)
            FreeHeapString(&(this->*member));
        else
            this->*member = nullptr;
    }
    if (freeTexts != 0)
    {
        FreeOffsetStakeTexts();
    }
    else
    {
        SetHeapString(&loff_prefix, "Left ", false);
        SetHeapString(&roff_prefix, "Right ", false);
    }
}

void Job::SetDefaultSettings()
{
    for (char* Job::*member : kDefaultedTexts)
        FreeHeapString(&(this->*member));
    FreeOffsetStakeTexts();

    is_metric = 0;
    uCrossOverScts = 0;
    is_metric = 0;
    note_on = 0;
    stake_diff = 0;
    stake_diff_proximity = 0;
    navigate_diff = 0;
    shp_dist_diff = 0;
    shp_defl_ang_diff = 0;
    auto_type = 0;
    auto_valXY = 0;
    auto_valZ = 0;
    auto_valTime = 0;
    auto_valTimeTol = 0;
    auto_valDistTol = 0;
    auto_maxstop = 0;
    UseLaserInABI = 0;
    auto_maxstop_pts = 0;
    ashtech_dynamics = 0;
    fast_cpd = 0;
    verified_fix_only_ = 0;
    surefix_only = 0;
    mpath = 0;
    rms_on = 0;
    rh_on = 0;
    showcodelistdesc = 0;
    time_on = 0;
    m_note_scale_per_point = 0;
    after_reading_trackstat = 0;
    bDoHeartbeat = 0;
    bdisplaysunposition = 0;
    is_optical_communication = 0;
    bSendStationSetup = 0;
    bWarnDuplicateShot = 0;
    bShowAdvBacksight = 0;
    m_mp_latitude = 0;
    m_mp_longitude = 0;
    m_mp_elv = 0;
    m_mp_period_len = 0;
    m_mp_hour_start = 0;
    m_mp_elv_mask = 0;
    m_mp_data_granularity = 0;
    m_ts_gridifier_delta = 0;
    m_ts_gridifier_min_dist = 0;
    m_ts_gridifier_max_dist = 0;
    m_ts_gridifier_diff_dist = 0;
    m_ts_gridifier_is_topo = 0;
    m_tile_image_map_is_active = 0;
    m_tile_image_map_tile_provider = 0;
    m_tile_image_map_layer = 0;
    m_tile_image_map_dimension = 0;
    m_tile_image_map_format = 0;
    m_ts_radio = 0;
    m_machine_control_radio = 0;
    m_mc_comport = 0;
    m_mc_baud_index = 0;
    m_mc_parity_index = 0;
    m_mc_charlen_index = 0;
    m_mc_stopbit_index = 0;
    m_mc_channel = 0;
    m_mc_is_base = 0;
    m_atm_correction = 0;
    QModel = 0;
    insthgt = 0;
    bInsthgt_slant_measure = 0;
    hangle_type = 0;
    num_rdgs = 0;
    info_blks = 0;
    topov_stored = 0;
    bs_comb_f1f2 = 0;
    trav_comb_f1f2 = 0;
    resec_comb_f1f2 = 0;
    topo_comb_f1f2 = 0;
    stk_comb_f1f2 = 0;
    ts_prompt_setup = 0;
    RightJustify_PtIDTxt = 0;
    backsight_azi_val_resection = 0;
    uAllowNavigate = 0;
    uAutofillStyle = 0;
    uAllowGPSCheckLevel = 0;
    uCorrectForTilt = 0;
    uAllowProximityStk = 0;
    uAllowRVQAnalysis = 0;
    ushowsosicode = 0;
    uRepFooter = 0;
    val_apriori = 0;
    val_chi_g2 = 0;
    val_chi_h = 0;
    err_level_g2 = 0;
    err_level_h = 0;
    signif_level_g2 = 0;
    signif_level_h = 0;
    uUseRVQAnalysisNew = 0;
    uShowTextViewBtns = '0';
    uFitStringsNEZ = 0;
    uUseSmallFont = 0;
    uautosaveptsblkscrtdxf = 0;
    uforceunusedcodeslay = 0;
    recip_calc = 0;
    uWriteMOAsNoteInRW5 = 0;
    uPCF2FOldUsage = 0;
    uGisEqTimeRedux = 0;
    uShowAttribTypes = 0;
    uDisableDescF2F = 0;
    autostorerawonly = 0;
    tol_hobs = 0;
    tol_vobs = 0;
    tol_mm = 0;
    gps_ave = 0;
    align_ave = 0;
    istsfseries = 0;
    stake_ave = 0;
    uHt2HotList = 0;
    uHt2RunAction = 0;
    uCreateF2FPts = 0;
    uApplyOffsetProfile = 0;
    uRemStaEqSct = 0;
    uRemStaEqPro = 0;
    chGISAttribute = '0';
    uFitArcByPCPTOnlyMaxDev = 0;
    uFitArcByPCPTBestFitMinRad = 0;
    uFitTgs = 0;
    uTrimEnds = 0;
    pcptdmaxdeviation = 0;
    pcptdminradiusbestfitcircle = 0;
    uUseJobNLSStyle = 0;
    uUseJobSWCStyle = 0;
    uUseStkNearPt = 0;
    uMaxMapViewOption = '0';
    chSmartZoom = 0;
    chVwCodeTable = 0;
    chVwCoord = 0;
    chOnlyVwNavData = 0;
    chCutFillCellColorbyGrade = 0;
    chVwStkoutDataHead = 0;
    chWCSIcon = 0;
    chScalebar = 0;
    uAlwaysZoomAll = 0;
    uAlwaysHold = 0;
    uOvrlpStaEq = 0;
    uApplyStaEq = 0;
    uGapType = 0;
    uRefCenterline = 0;
    uMasterCenterline = 0;
    uSctsHaveCPts = 0;
    uIncrVisStkGps = 0;
    uAfterStoreHDesc = 0;
    uLPDigitsMeasPositions = 0;
    uUniqueColLines = 0;
    uUniqueLayLines = 0;
    uCombineCodeLayer = 0;
    uForceCodeSepBefNumVal = 0;
    expdxfopt = '0';
    isShowStaOff = 0;
    isGraphicIcons = 0;
    uUseHighestPtIDStore = 0;
    uPointSymbolsIsOn = 0;
    uPlineDetailsIsOn = 0;
    uLayerizedPtsIsOn = 0;
    uPtsInfoColorLayerOn = 0;
    uAutoStorePtCentroid = 0;
    uAutoStorePtF2FMap = 0;
    uFastGISPointFeature = 0;
    uPrependPtNameToPhotoName = 0;
    cameraResolutionOption = 0;
    uCtrlMapPts = 0;
    uUseUniqueLineIDs = 0;
    usetemplatedxf = 0;
    uRRCurveDef = 0;
    uGeotiffFile = 0;
    isViewCoordinates = 0;
    useUtilXSct = 0;
    isCutFillFromCatch = 0;
    isContLastSlope = 0;
    isStakeGrades = 0;
    isMirrorCP = 0;
    set_hz_mode = 0;
    num_colsets = 0;
    offset_type = 0;
    m_inet_connection = 0;
    stop_stbgcl = 0;
    inc_staintvlbeg = 0;
    useOnlyCodes = 0;
    gps_offset_ref = 0;
    bm_method = 0;
    prompt_first_coord = 0;
    prompt_units = 0;
    store_cutsheet = 0;
    use_cfile_in_stkout = 0;
    merge_cfile_in_stkout = 0;
    nTypeDwgCrt = 0;
    auto_load_map = 0;
    use_automatic_desc = 0;
    use_repeat_store = 0;
    use_special_store_pt_avg = 0;
    use_special_store_pt_avg_duplicate = 0;
    uIncludeSymbolsDXF = 0;
    uForceHigherVersionDxf = 0;
    bIncludeCadPoints = 0;
    nDigitsTxtElev = 0;
    auto_save_map = 0;
    hgtdsc_prompt_on_save = 0;
    enter_action = 0;
    enter_action_robotic = 0;
    enter_action_gps = 0;
    auto_zoom = 0;
    draw_trail = 0;
    load_roads = 0;
    load_dtm_files = 0;
    aligncorner = 0;
    numbercells = 0;
    gridinterval = 0;
    dDegreeCurv = 0;
    ss_first_offset = 0;
    voffset1 = 0;
    voffset2 = 0;
    ss_second_offset = 0;
    ss_offset_type = 0;
    lst_slopestkopt = 0;
    lst_tplstkopt = 0;
    roadFilesCnvSett = 0;
    vobs_type = 0;
    dobs_type = 0;
    hobs_type = 0;
    AngleUnit = 0;
    LLUnit = 0;
    DistanceUnit = 0;
    sta_format = 0;
    sta_format_prec = 0;
    transfer_port = 0;
    transfer_baud = 0;
    transfer_parity = 0;
    export_notes = 0;
    export_gisdata = 0;
    stake_decimals = 0;
    OptimalDistUnitsStyles = 0;
    store_stake_crd = 0;
    store_sct_crd = 0;
    increment_method = 0;
    uprocess_blocks = 0;
    u_allow_pp_sp = 0;
    uViewResMax = 0;
    uallow_free_sketch = 0;
    uPtAvgForceXYZECEF = 0;
    uPtAvgResult = 0;
    uMultipleMPtID = 0;
    uskip_hgtdesc_off = 0;
    uprocess_texts = 0;
    nprocess_blkins_spec = 0;
    uprocess_hatchsolid = 0;
    stake_station_interval = 0;
    lastTypeFlDel = 0;
    store_slope_crd = 0;
    store_slope_cut = 0;
    store_slope_cut_reference = 0;
    store_slope_cut_grd_only = 0;
    store_slope_cut_both_sides = 0;
    store_slope_cut_add_offset2grdid = 0;
    store_slope_cut_stkroad = 0;
    incl_progr_rep = 0;
    incl_progr_rep_stkroad = 0;
    azi_type = 0;
    slope_type = 0;
    increment_next_stk_pt = 0;
    bUseCutFillTpl = 0;
    bUseCalculate = 0;
    bUsePivot = 0;
    bUseStakeStaInt = 0;
    use_last_align = 0;
    use_last_cutsheets = 0;
    usecodetable = 0;
    skipstknextpt = 0;
    useeglpnt = 0;
    promptgis = 0;
    promptgisbeg = 0;
    zoneDANE34 = 0;
    CurrentZone = 0;
    bSouthernHemisphere = 0;
    lastUsedExtAscii = '0';
    uRefShowStkPos = 0;
    uRefShowStkPosDirections = 0;
    uUseRefStkPosAutoDesc = 0;
    uTypeValueRefPos = '0';
    xs_store_cutsheet = 0;
    xs_store_sct = 0;
    draw_cont = 0;
    draw_trgs = 0;
    prompt_inclexcl = 0;
    store_flt = 0;
    cont_intvl = 0;
    xs_round_sta = 0;
    xs_round_val = 0;
    xs_default_desc = 0;
    Limit_to_Instrument_Precision = 0;
    xs_sta_off_not = 0;
    use_laser = 0;
    use_depth = 0;
    show_depth = 0;
    use_lightbar = 0;
    use_quick_inspect = 0;
    offsetMethod = 0;
    monitoring_enabled = 0;
    monitoring_num_retries = 0;
    monitoring_time_between_cycles = 0;
    monitoring_cycle_period = 0;
    monitoring_num_cyles = 0;
    monitoring_num_sets = 0;
    monitoring_tol_ref_3d = 0;
    monitoring_tol_ref_2d = 0;
    monitoring_tol_ref_elv = 0;
    monitoring_tol_stat_3d = 0;
    monitoring_tol_stat_2d = 0;
    monitoring_tol_stat_elv = 0;
    monitoring_tol_kin_3d = 0;
    monitoring_tol_kin_2d = 0;
    monitoring_tol_kin_elv = 0;
    bSDRreduce = 0;
    bStkByIntersect = 0;
    bInverse2D = 0;
    offsetPtStkMethod = 0;
    bReviewSetReadings = 0;
    bReviewSetReports = 0;
    angle_only_resec = 0;
    ignoreElev = 0;
    ttlSets = 0;
    distSE_cnstnt = 0;
    distSE_PPM = 0;
    angSE_point = 0;
    angSE_read = 0;
    IPSE = 0;
    rodSE = 0;
    trigLevStnInterval = 0;
    trigLevReviewBeforeStore = 0;
    trigLevUseRoad = 0;
    trigLevDirRev_BMTP = 0;
    trigLevDirRev_SS = 0;
    trigLevDirRev_STA = 0;
    base_hgt_at_rover_meters = 0;
    base_slant_at_rover = 0;
    base_ant_at_rover_offset_type = 0;
    base_oem_ver = 0;
    advavg_dminutes = 0;
    advavg_busetime = 0;
    advavg_isbeepon = 0;
    advavg_isincrementonlyvalidreading = 0;
    advavg_islogaverage = 0;
    advavg_isAlwaysDisplayAverageStats = 0;
    showslpstakeinstk = 0;
    showTurnToZero = 0;
    bUseInternalGNSSTiltSensor = 0;
    use_last_control = 0;
    use_virtual_joystick = 0;
    uHDivided = 0;
    nDividedUse = 4;
    highway_div_off_left = highway_div_voff_left = 0.0;
    highway_div_off_right = highway_div_voff_right = 0.0;
    uApplySctsGaps = uExtendScts = uCrossOverScts = 0;
    m_mp_obstructions.clear();
    stake_diff = 0.03048;
    stake_diff_proximity = 0.5;
    shp_dist_diff = 0.5;
    auto_valDistTol = 0.5;
    navigate_diff = 5.0;
    auto_valTimeTol = 5.0;
    shp_defl_ang_diff = 0.008726646259971648;
    auto_valXY = 10.0;
    auto_valZ = 10.0;
    auto_valTime = 10.0;
    auto_maxstop_pts = 100;
    ashtech_dynamics = 2;
    mpath = 2;
    m_atm_correction = 2;
    uAutofillStyle = 2;
    lst_slopestkopt = 2;
    m_mc_baud_index = 2;
    m_tile_image_map_dimension = 2;
    m_tile_image_map_tms_tile_map.format = 2;
    fast_cpd = 1;
    verified_fix_only_ = 1;
    rms_on = 1;
    showcodelistdesc = 1;
    after_reading_trackstat = 1;
    bdisplaysunposition = 1;
    m_ts_gridifier_is_topo = 1;
    m_tile_image_map_tile_provider = 1;
    m_tile_image_map_layer = 1;
    m_tile_image_map_tms_tile_map.dimension = 1;
    m_tile_image_map_wmts_layer.dimension = 1;
    m_tile_image_map_wmts_layer.encoding = 1;
    m_ts_radio = 1;
    m_machine_control_radio = 1;
    m_mc_comport = 1;
    m_mc_parity_index = 1;
    num_rdgs = 1;
    uRepFooter = 1;
    uShowAttribTypes = 1;
    stake_ave = 1;
    uUseStkNearPt = 1;
    chSmartZoom = 1;
    chWCSIcon = 1;
    uAlwaysZoomAll = 1;
    uApplyStaEq = 1;
    uGapType = 1;
    uSctsHaveCPts = 1;
    uAfterStoreHDesc = 1;
    uUseHighestPtIDStore = 1;
    set_hz_mode = 1;
    num_colsets = 1;
    auto_load_map = 1;
    use_automatic_desc = 1;
    uIncludeSymbolsDXF = 1;
    bIncludeCadPoints = 1;
    auto_save_map = 1;
    enter_action = 1;
    enter_action_robotic = 1;
    enter_action_gps = 1;
    auto_zoom = 1;
    load_roads = 1;
    store_stake_crd = 1;
    store_sct_crd = 1;
    increment_method = 1;
    u_allow_pp_sp = 1;
    stake_station_interval = 1;
    store_slope_crd = 1;
    incl_progr_rep = 1;
    increment_next_stk_pt = 1;
    bUseCutFillTpl = 1;
    bUseCalculate = 1;
    bUseStakeStaInt = 1;
    usecodetable = 1;
    promptgis = 1;
    CurrentZone = 1;
    draw_cont = 1;
    xs_default_desc = 1;
    Limit_to_Instrument_Precision = 1;
    xs_sta_off_not = 1;
    show_depth = 1;
    use_quick_inspect = 1;
    offsetMethod = 1;
    monitoring_num_sets = 1;
    bStkByIntersect = 1;
    bReviewSetReports = 1;
    ttlSets = 1;
    trigLevReviewBeforeStore = 1;
    trigLevUseRoad = 1;
    trigLevDirRev_BMTP = 1;
    advavg_isAlwaysDisplayAverageStats = 1;
    m_mp_period_len = 86400;
    m_mp_data_granularity = 1800;
    m_mp_elv_mask = 0.17453292519943295;
    m_ts_gridifier_delta = 1.0;
    m_ts_gridifier_min_dist = 1.0;
    m_ts_gridifier_diff_dist = 1.0;
    m_ts_gridifier_max_dist = 100.0;
    m_tile_image_map_format = 4;
    m_tile_image_map_wmts_layer.format = 4;
    m_tile_image_map_tms_tile_map.maxZoom = 18;
    m_tile_image_map_wmts_layer.maxZoom = 18;
    m_tile_image_map_tms_tile_map.minZoom = 6;
    m_tile_image_map_wmts_layer.minZoom = 6;
    m_tile_image_map_wmts_layer.tileMatrix = L"GoogleMapsCompatible";
    m_mc_channel = -1;
    m_mc_is_base = -1;
    val_apriori = 1.0;
    val_chi_g2 = 23.0258509;
    val_chi_h = 4.41717342;
    err_level_g2 = 0.00001;
    err_level_h = 0.00001;
    signif_level_g2 = 0.99999;
    signif_level_h = 0.99999;
    uShowTextViewBtns = '0';
    uMaxMapViewOption = '0';
    lastUsedExtAscii = '0';
    uTypeValueRefPos = '0';
    chGISAttribute = '1';
    expdxfopt = 'o';
    tol_hobs = 0.003;
    tol_vobs = 0.003;
    tol_mm = 5;
    gps_ave = 10;
    align_ave = 10;
    pcptdmaxdeviation = 10.0;
    pcptdminradiusbestfitcircle = 25.0;
    isGraphicIcons = 1;
    nDigitsTxtElev = 2;
    DistanceUnit = 1;
    gridinterval = 50.0;
    trigLevStnInterval = 50.0;
    dDegreeCurv = 100.0;
    sta_format_prec = 3;
    transfer_baud = 3;
    stake_decimals = 3;
    lastTypeFlDel = 5;
    cont_intvl = 1.0;
    xs_round_val = 1.0;
    monitoring_num_cyles = 98765432;
    monitoring_tol_ref_3d = 15.0;
    monitoring_tol_ref_2d = 10.0;
    monitoring_tol_ref_elv = 10.0;
    monitoring_tol_stat_3d = 30.0;
    monitoring_tol_stat_2d = 20.0;
    monitoring_tol_stat_elv = 15.0;
    monitoring_tol_kin_3d = 30.0;
    monitoring_tol_kin_2d = 20.0;
    monitoring_tol_kin_elv = 10.0;
    distSE_cnstnt = 0.005;
    IPSE = 0.005;
    rodSE = 0.005;
    distSE_PPM = 5;
    angSE_point = 5.0;
    angSE_read = 5.0;
    advavg_dminutes = 30.0;
    m_min_solution_type = 4;
    m_mp_latitude = kDefaultLatitude;
    m_mp_longitude = kDefaultLongitude;
    m_mp_elv = kDefaultHeight;
    m_tile_image_map_wms_url.Clear();
    m_tile_image_map_wms_url_dcp.Clear();
    m_tile_image_map_wms_layer.Clear();
    m_tile_image_map_tms_tile_map.name.Clear();
    m_tile_image_map_tms_tile_map.baseUrl.Clear();
    m_tile_image_map_wmts_layer.title.Clear();
    m_tile_image_map_wmts_layer.identifier.Clear();
    m_tile_image_map_wmts_layer.baseUrl.Clear();
    m_tile_image_map_wmts_layer.style.Clear();
    SetHeapString(&last_used_symbol, "POINT\\spt1.bmp", true);
    new_format = 1;
    m_crd_file->SetNewFileKind(new_format);
    SetNextPointId("1");
    start_point.Clear(true);
    start_point.SetNameChars("1");
    start_point.SetCoordinates(5000.0, 5000.0, 100.0);
    start_point.SetDescChars("Start");

    project_scale_gps = 1.0;
    project_scale_ts = 1.0;
    project_pt_gps_method = 1;
    is_north_azi = 1;
    uazi_brg = 1;
    uautomagndecl = 1;
    orient_stk_view_gps = 400;
    orient_nav_view_gps = 400;
    orient_stk_view_ts = 100;
    orient_nav_view_ts = 100;
    nz_circuit = -1;
    incl_progr_rep = 1;
    sim_lat = kDefaultLatitude;
    sim_lon = kDefaultLongitude;
    sim_elv = kDefaultHeight;
    CopyCut(last_sys_file, sizeof last_sys_file, "projections.xml");
    gsf_file[0] = '\0';
    m_show_rtcm_projection_popups = 1;
    e_dif_Auto_recalibrated = 1;
    isEnv3D = 1;
    uUseHighestPtIDStore = 1;

    UsePopupKeyboard = 1;
    AngleOnlyStopReminder = 0;
    BPRecordFailureStopReminder = 0;
    SetAngleAndReadPreferredStopReminder = 0;
    WarnRTCMProjReceivedReminder = 0;

    ResetTemplateStakeData();
    ResetStakeLimits();
    ResetOffsetStakeData();
    ResetOffsetStakeSettings();
}

void Job::SetNewJobPaths()
{
    std::string path = Folders::DataRoot() + "/NewJob.crd";
    SetHeapString(&crdfile, path.c_str(), true);
    SetHeapString(&job_name, "NewJob", true);
}

void Job::SetJobName(const char* name)
{
    if (name == nullptr || *name == '\0')
        FreeHeapString(&job_name);
    else
        SetHeapString(&job_name, name, true);
}

void Job::UpdateJobName()
{
    if (crdfile == nullptr || *crdfile == '\0')
    {
        FreeHeapString(&job_name);
        return;
    }
    char base[1024];
    CStringToChars(GetFileBaseName(String(crdfile)), base, sizeof base);
    if (job_name == nullptr || strcasecmp(job_name, base) != 0)
        SetHeapString(&job_name, base, true);
}

void Job::UpdateJobName(bool fromCoordinateFile, const char* path)
{
    const char* source = fromCoordinateFile ? crdfile : path;
    if (source == nullptr || *source == '\0')
        return;
    char base[1024];
    CStringToChars(GetFileBaseName(String(source)), base, sizeof base);
    if (job_name == nullptr || strcasecmp(job_name, base) != 0)
        SetHeapString(&job_name, base, true);
}

bool Job::SetCoordinateFilePath(const char* path, int maxLength)
{
    if (path == nullptr || StrStrNoCase(path, ".crd") == nullptr || maxLength < 1)
        return false;
    std::vector<char> buffer(path, path + std::strlen(path) + 1);
    if (IsValidIniPath(buffer.data(), maxLength, 0, 0) == 0)
        return false;
    SetCoordinateFilePath(buffer.data());
    UpdateJobName(true, nullptr);
    return true;
}

void Job::SetCoordinateFilePath(const char* path)
{
    if (path == nullptr || *path == '\0')
        FreeHeapString(&crdfile);
    else
        SetHeapString(&crdfile, path, true);
    String widePath;
    widePath.AssignUTF8(crdfile != nullptr ? crdfile : "");
    m_crd_file->SetPath(widePath);
}

void Job::SetNextPointId(const char* name)
{
    pntno2.ClearName();
    if (name != nullptr && *name != '\0')
        pntno2.SetNameChars(name);
    m_crd_file->SetNextName(name != nullptr ? name : "");
}

void Job::SetPointIdIncrement(int32_t increment)
{
    nPtIdIncrement = increment;
    m_crd_file->SetIncrement(increment);
}

void Job::SetControlFile(const char* path)
{
    if (path == nullptr || *path == '\0')
        FreeHeapString(&controlfile);
    else
        SetHeapString(&controlfile, path, true);
}

void Job::SetControlFileFromSetting(const char* value)
{
    if (ContainsNoCase(value, ".crdb") || ContainsNoCase(value, ".crd"))
        SetControlFile(value);
}

int Job::GetCrdFormatKind(const char* path)
{
    if (path == nullptr)
        return 1;
    const char* dot = std::strrchr(path, '.');
    return dot != nullptr && strcasecmp(dot, ".crd") == 0 ? 0 : 1;
}

void Job::NormalizeDistanceUnit(int apply)
{
    if (apply == 0)
        return;
    const int unit = DistanceUnit;
    auto in = [unit](std::initializer_list<int> list)
    {
        for (int value : list)
            if (value == unit)
                return true;
        return false;
    };
    if (is_metric == 1)
    {
        if (in({4, 5, 6, 7, 8, 10, 12}))
            DistanceUnit = 0;
        else if (in({3, 9, 13, 14}))
            DistanceUnit = 1;
    }
    else if (is_metric == 2)
    {
        if (in({3, 6, 8, 9, 11, 13, 14}))
            DistanceUnit = 1;
    }
    else if (in({3, 6, 8, 9, 13, 14}))
    {
        DistanceUnit = 1;
    }
}

LaserSettings* Job::EnsureLaserSettings()
{
    if (!laser_)
        laser_ = std::make_unique<LaserSettings>();
    return laser_.get();
}

DepthSounderSettings* Job::EnsureDepthSounderSettings()
{
    if (!depth_)
        depth_ = std::make_unique<DepthSounderSettings>();
    return depth_.get();
}

LightBarSettings* Job::EnsureLightBarSettings()
{
    if (!lightbar_)
        lightbar_ = std::make_unique<LightBarSettings>();
    return lightbar_.get();
}
