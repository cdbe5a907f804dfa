#include <basekit/CStringHelpers.h>
#include <core/job/Job.h>
#include <core/job/JobCrdFileListener.h>
#include <core/job/SettingsLineWriter.h>
#include <core/shell/ShellServices.h>
#include <core/util/TextHelpers.h>
#include <cstring>

namespace
{
constexpr int32_t kCancelled = 234;

String JobText(unsigned id)
{
    String text;
    text.LoadStringW(id);
    return text;
}

void AlertIfSoundsOn(int kind)
{
    if (g_bUseSound != 0)
        ShellAlertSound(kind);
}

void CopyCut(char* text, int32_t size, const std::string& value)
{
    if (text == nullptr || size < 1)
        return;
    const std::size_t n = std::min<std::size_t>(value.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(text, value.data(), n);
    text[n] = '\0';
}

std::string ToUtf8(const String& text)
{
    char buffer[512];
    CStringToChars(text, buffer, sizeof buffer);
    return buffer;
}
} // namespace

// ---- the coordinate file's reports ----

void CrdFileListener::ReportOpenError(ErrorID code, const String& path)
{
    ReportFileProblem(static_cast<int32_t>(code), ToUtf8(path).c_str());
}

void CrdFileListener::FileCreated(int32_t flag, const String& date, const String& time)
{
    FileCreated(flag, ToUtf8(date).c_str(), ToUtf8(time).c_str());
}

PointNameConflictResolver* CrdFileListener::CreateConflictResolver(double*, int32_t*, int32_t context)
{
    DuplicatePointHandler* handler = GetDuplicateHandler(0, nullptr, 0);
    if (handler != nullptr)
        handler->context = context;
    return handler;
}

// ---- the job's listener ----

void JobCrdFileListener::ReportFileProblem(int32_t kind, const char* path)
{
    AlertIfSoundsOn(0);
    String widePath;
    widePath.AssignUTF8(path != nullptr ? path : "");
    String message;
    switch (kind)
    {
    case 92:
        message = String::Format(L"%s %s", JobText(4553).c_str(), widePath.c_str());
        break;
    case 23:
        message = String::Format(L"%s %s %s", JobText(4554).c_str(), widePath.c_str(), JobText(4555).c_str());
        break;
    case 24:
        message =
            String::Format(L"%s  %s\n%s", JobText(4556).c_str(), widePath.c_str(), JobText(4557).c_str());
        break;
    default:
        return;
    }
    const String caption = JobText(141);
    ShellMessageBox(ShellMainWindow(), message, &caption, 0);
}

void JobCrdFileListener::ReportFileUnusable()
{
    AlertIfSoundsOn(0);
    const String caption = JobText(141);
    ShellMessageBox(ShellMainWindow(), JobText(1166), &caption, 48);
}

void JobCrdFileListener::FileCreated(int32_t flag, const char* date, const char* time)
{
    if (m_job == nullptr)
        return;
    if (flag != 0)
    {
        m_job->StartNewJobHeader(date, time);
        m_job->m_unit_line_read = false;
    }
    write_inf_file(m_job);
}

int32_t JobCrdFileListener::PointNodeLoaded(DrawListNode* node, const char* description, int32_t* symbol)
{
    if (node == nullptr || m_job == nullptr)
        return 0;
    // The symbol a description selects through its embedded reference belongs to the map's code
    // library; until the map is built the loaded node keeps the symbol it came with.
    (void)description;
    (void)symbol;
    return 1;
}

DuplicatePointHandler* JobCrdFileListener::GetDuplicateHandler(int32_t averaging, int32_t* applyToAll,
                                                               int32_t doNotAsk)
{
    m_duplicate.job = m_job;
    m_duplicate.averaging = averaging;
    m_duplicate.applyToAll = applyToAll;
    if (applyToAll != nullptr)
        *applyToAll = 0;
    m_duplicate.doNotAsk = doNotAsk;
    return &m_duplicate;
}

PointRemovalHandler* JobCrdFileListener::GetRemovalHandler()
{
    m_removal.job = m_job;
    return &m_removal;
}

void JobCrdFileListener::SetBusy(int32_t on)
{
    // The wait cursor belongs to the screens; the job records the state they show.
    busy_ = on != 0;
}

// ---- the handlers ----

ErrorID DuplicatePointHandler::Resolve(int32_t mode, const char* askedName, const char*, char* answer,
                                       const char* newDescription, const double*)
{
    const int32_t result = AskDuplicate(mode, askedName, nullptr, answer, 256, newDescription, context);
    return result == 0 ? 0 : kCancelled;
}

int32_t DuplicatePointHandler::AskDuplicate(int32_t kind, const char* id, const char* description, char* text,
                                            int32_t size, const char* newDescription, int32_t ctx)
{
    AlertIfSoundsOn(0);
    const bool averagingOn = (kind == 4 || kind == 6) && InstrumentSelection::Current().IsGNSSMode() && averaging != 0;
    const bool applyToAllOffered = kind == 1 || averagingOn;

    DuplicatePointQuestion question;
    question.kind = kind;
    question.id = id != nullptr ? id : "";
    question.description = description != nullptr ? description : "";
    question.newDescription = newDescription != nullptr ? newDescription : "";
    question.averaging = averagingOn;
    question.applyToAllOffered = applyToAllOffered;
    question.kindSix = kind == 6;
    question.context = ctx;

    int choice = 0;
    if (applyToAll != nullptr && *applyToAll != 0 && doNotAsk != 0)
    {
        choice = 14;
    }
    else
    {
        if (!dialog)
            return kCancelled;
        question.averagingRun = job != nullptr && job->use_special_store_pt_avg == 1 &&
                                InstrumentSelection::Current().IsGNSSMode() && applyToAllOffered;
        choice = dialog(question);
        if (choice < 0)
            return kCancelled;
    }

    switch (choice)
    {
    case 2:
        return kCancelled;
    case 11:
        if (job != nullptr)
            job->m_overwrite_mark = '1';
        CopyCut(text, size, question.id);
        break;
    case 12:
        CopyCut(text, size, question.typedId);
        break;
    case 13:
    case 1:
        CopyCut(text, size, choice == 1 && !averagingOn ? question.typedId : question.id);
        break;
    default:
        if (applyToAll != nullptr)
            *applyToAll = 1;
        CopyCut(text, size, question.id);
        break;
    }
    return 0;
}

void PointRemovalHandler::PointRemoved(DrawListNode* node)
{
    if (node == nullptr)
        return;
    if (job != nullptr)
    {
        if (job->m_current_node == node)
            job->m_current_node = nullptr;
        if (job->m_special_node == node)
            job->m_special_node = nullptr;
        if (node->description != nullptr && *node->description != '\0')
            job->m_rebuild_mark = '1';
    }
    node->next = nullptr;
    FreeDrawListNode(node);
}
