#include <basekit/DebugLog.h>
#include <cmath>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/job/Job.h>
#include <cstring>
#include <devcore/GPSOptionTexts.h>
#include <platform/MessageBox.h>
#include <platform/framework/FrameWnd.h>
#include <shell/ZyvantMessageBox.h>
#include <view/ErrorAndBlunderDetection.h>
#include <view/StoreValues.h>
#include <view/ZyvantView.h>

namespace
{
HWND OwnerOf(CZyvantView* view)
{
    CWnd* frame = view != nullptr ? view->GetParentFrame() : nullptr;
    return frame != nullptr ? frame->m_hWnd : nullptr;
}

bool Refuse(CZyvantView* view, int* result, int code, bool automatic)
{
    if (!automatic && view != nullptr)
        view->ResetPointHolders();
    *result = code;
    return false;
}

void Alert(bool automatic)
{
    if (!automatic)
        PlayAlertSound(0);
}

// The message and text 3026 in a Yes/No box with No as the default; in store
// by interval and without messages the answer is No.
bool AskStoreAnyway(CZyvantView* view, const String& message, bool showMessages)
{
    if (view->m_routine == 7 || !showMessages)
        return false;
    std::wstring text = message.c_str();
    text += L"\n";
    text += String::FromResource(3026).c_str();
    return ShowMessageBox(OwnerOf(view), text.c_str(), String::FromResource(1370).c_str(),
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

String ToleranceText(unsigned textId, double value, double tolerance)
{
    wchar_t text[256];
    std::swprintf(text, 256, L"%ls %.3f > %.3f", String::FromResource(textId).c_str(), value, tolerance);
    return String(text);
}

void CopyReceiverNote(char* note, int noteSize, const char* who)
{
    if (note == nullptr || noteSize <= 0 || ReceiverNote.empty())
        return;
    if (ReceiverNote.size() >= static_cast<std::size_t>(noteSize))
    {
        if (g_debug->IsDebugLoggingOn(1))
            g_debug->WriteDebugComment(static_cast<DebugFilter>(1), "Buffer too small in %s!!", who);
        return;
    }
    std::memcpy(note, ReceiverNote.c_str(), ReceiverNote.size() + 1);
}
} // namespace

bool ErrorAndBlunderDetection(CZyvantView* view, bool gnss, int* result, char* note, int noteSize, Data* hub,
                              bool showMessages, bool automatic)
{
    int ignored = 0;
    if (result == nullptr)
        result = &ignored;
    *result = 0;
    if (view == nullptr || hub == nullptr)
        return false;
    if (view->m_routine == 7 && PointWriteFailed != 0)
        return Refuse(view, result, -55, automatic);
    // Hybrid pairs of a GNSS receiver and a robotic total station are set up
    // by screens of their own; every reading here comes from one instrument.
    if (gnss)
    {
        String message;
        return GPSErrorAndBlunderDetection(view, result, note, noteSize, hub, &message, showMessages,
                                           automatic, false);
    }
    return TSErrorAndBlunderDetection(view, result, note, noteSize, hub, showMessages, automatic, false);
}

bool GPSErrorAndBlunderDetection(CZyvantView* view, int* result, char* note, int noteSize, Data* hub,
                                 String* message, bool showMessages, bool automatic, bool hybridSecondary)
{
    *result = 0;
    String text;
    Job* job = view->m_job;
    if (!automatic && hub->HasPosition() == 0.0 && !hub->IsGPSPointSet())
    {
        view->ResetPointHolders();
        if (message != nullptr)
            *message = String::FromResource(496);
        return false;
    }
    const Point position = hub->GetCurrentPoint();
    if (position.x == 0.0 && position.y == 0.0 && position.z == 0.0)
    {
        if (message != nullptr)
            *message = String::FromResource(496);
        if (showMessages && !automatic)
            ShowMessageBox(OwnerOf(view), String::FromResource(496).c_str(),
                           String::FromResource(141).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return Refuse(view, result, 0, automatic);
    }
    // Non-numbers and positions far beyond any grid never reach a file.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z) ||
        std::fabs(position.x) > 1e9 || std::fabs(position.y) > 1e9 || std::fabs(position.z) > 1e6)
    {
        if (showMessages && !automatic)
            ShowMessageBox(OwnerOf(view), String::FromResource(496).c_str(),
                           String::FromResource(141).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return Refuse(view, result, 0, automatic);
    }

    const GPSDriverController* gps =
        DeviceManager::Instance().HasGPSController() ? DeviceManager::Instance().GetGPSController() : nullptr;
    const GPSControllerSettings* tolerances = gps != nullptr ? &gps->GetGPSControllerSettings() : nullptr;
    bool flagged = false;
    if (GNSSStoreKind != 4 && job != nullptr)
    {
        // The solution the job requires.
        if ((job->m_min_solution_type != 1 || job->surefix_only != 0) && !hub->IsSolutionAcceptable())
        {
            Alert(automatic);
            text = String::FromResource(15350);
            const String required =
                GetGPSSolutionTypeString(static_cast<GPSSolutionType>(job->m_min_solution_type));
            wchar_t composed[512];
            std::swprintf(composed, 512, L"%ls [%ls]", text.c_str(), required.c_str());
            text = String(composed);
            if (message != nullptr)
                *message = text;
            if (view->m_routine == 7)
                return Refuse(view, result, 0, automatic);
            if (!AskStoreAnyway(view, text, showMessages))
                return Refuse(view, result, 0, automatic);
        }
        else if (tolerances != nullptr)
        {
            const double pdop = hub->PDOP;
            String found;
            if (hub->PrecisionExceedsTolerance(&found) != 0)
            {
                text = found;
                flagged = true;
            }
            else if (hub->MissingPrecisionText(found) != 0)
            {
                text = found;
                flagged = true;
            }
            else if (pdop > tolerances->tol_pdop && tolerances->tol_pdop > 0.0)
            {
                text = ToleranceText(11097, pdop, tolerances->tol_pdop);
                flagged = true;
            }
        }
        // The pole's lean.
        if (!flagged && GNSSStoreKind != 8 && job->IsTiltCorrectionActive())
        {
            String found;
            if (hub->GetInclineToleranceErrorStatus(found, true))
            {
                text = found;
                flagged = true;
            }
        }
        else if (!flagged && GNSSStoreKind != 8 && !hybridSecondary && gps != nullptr && gps->HasDriver())
        {
            String found;
            // True with its text when the lean moves the pole tip beyond
            // the receiver's tolerance.
            if (hub->CheckTiltTolerance(found))
            {
                text = found;
                flagged = true;
            }
        }
        if (flagged)
        {
            if (message != nullptr)
                *message = text;
            Alert(automatic);
            if (!AskStoreAnyway(view, text, showMessages))
                return Refuse(view, result, 0, automatic);
        }
    }
    if (GNSSStoreKind == 2 || GNSSStoreKind == 4 || (job != nullptr && job->stake_ave > 1))
        CopyReceiverNote(note, noteSize, "GPSErrorAndBlunderDetection");
    *result = 1;
    return true;
}

bool TSErrorAndBlunderDetection(CZyvantView* view, int* result, char* note, int noteSize, Data* hub,
                                bool showMessages, bool automatic, bool hybridSecondary)
{
    *result = 0;
    const TSReadingBlock& shot = hub->TSBlock();
    if (shot.trackingStatus == 9)
    {
        if (showMessages)
            ShowMessageBox(OwnerOf(view), String::FromResource(386).c_str(),
                           String::FromResource(141).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (TSShotKind == 10)
    {
        *result = 1;
        return true;
    }
    if (shot.slopeDistance == 0.0 && TSShotKind != 3 && TSShotKind != 9)
    {
        Alert(automatic);
        if (showMessages && view->m_routine != 7)
            ShowMessageBox(OwnerOf(view), String::FromResource(hybridSecondary ? 15691 : 496).c_str(),
                           String::FromResource(141).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return Refuse(view, result, 0, automatic);
    }
    if (GNSSStoreKind == 2)
        CopyReceiverNote(note, noteSize, "TSErrorAndBlunderDetection");
    *result = 1;
    return true;
}
