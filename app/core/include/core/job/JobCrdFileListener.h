#pragma once

// The job's side of its coordinate file: file problems become messages for the user, a new file
// starts the job's header, loaded points join the map's list, a name already in use is settled by
// asking the user, and nodes taken out of the point list are forgotten by the job before they are
// freed. The job owns one listener for its whole life and hands it to its coordinate file.

#include <core/points/CrdFile.h>
#include <functional>

class Job;

// The duplicate-point question: what the screen is shown and what it answers.
struct DuplicatePointQuestion
{
    int32_t kind = 0;
    std::string id;
    std::string description;
    std::string newDescription;
    bool averaging = false;
    bool applyToAllOffered = false;
    bool kindSix = false;
    bool averagingRun = false;
    int32_t context = 0;
    // The id typed in the dialog (choices 1 without averaging and 12).
    std::string typedId;
};

// The screen's duplicate-point dialog: fills the typed id and returns the choice (1, 2, 11, 12,
// 13, 14), or -1 when the dialog cannot be made.
using DuplicatePointDialogRunner = std::function<int(DuplicatePointQuestion& question)>;

class DuplicatePointHandler : public PointNameConflictResolver
{
public:
    ~DuplicatePointHandler() override = default;
    // 0 with the id to store under in text, 234 when the user cancels.
    virtual int32_t AskDuplicate(int32_t kind, const char* id, const char* description, char* text,
                                 int32_t size, const char* newDescription, int32_t context);
    ErrorID Resolve(int32_t mode, const char* askedName, const char* suggestion, char* answer,
                    const char* newDescription, const double* existingENZ) override;

    Job* job = nullptr;
    int32_t averaging = 0;
    int32_t* applyToAll = nullptr;
    int32_t doNotAsk = 0;
    int32_t context = 0;
    DuplicatePointDialogRunner dialog;
};

class PointRemovalHandler : public PointNodeReleaser
{
public:
    ~PointRemovalHandler() override = default;
    virtual void PointRemoved(DrawListNode* node);
    void ReleaseNode(DrawListNode* node) override { PointRemoved(node); }

    Job* job = nullptr;
};

// What a coordinate file's owner hears, under the names the job uses.
class CrdFileListener : public CrdFileObserver
{
public:
    ~CrdFileListener() override = default;
    virtual void ReportFileProblem(int32_t kind, const char* path) = 0;
    virtual void ReportFileUnusable() = 0;
    virtual void FileCreated(int32_t flag, const char* date, const char* time) = 0;
    virtual int32_t PointNodeLoaded(DrawListNode* node, const char* description, int32_t* symbol) = 0;
    virtual DuplicatePointHandler* GetDuplicateHandler(int32_t averaging, int32_t* applyToAll,
                                                       int32_t doNotAsk) = 0;
    virtual PointRemovalHandler* GetRemovalHandler() = 0;
    virtual void SetBusy(int32_t on) = 0;

    // The coordinate file's reports, passed on to the operations above.
    void ReportOpenError(ErrorID code, const String& path) override;
    void ReportInvalidNextName() override { ReportFileUnusable(); }
    void FileCreated(int32_t flag, const String& date, const String& time) override;
    int32_t PointLoaded(DrawListNode* node, const char* description, int32_t* flag) override
    {
        return PointNodeLoaded(node, description, flag);
    }
    PointNameConflictResolver* CreateConflictResolver(double* enz, int32_t* keep, int32_t context) override;
    PointNodeReleaser* GetNodeReleaser() override { return GetRemovalHandler(); }
    void SetBusy(bool on) override { SetBusy(static_cast<int32_t>(on ? 1 : 0)); }
};

class JobCrdFileListener : public CrdFileListener
{
public:
    void ReportFileProblem(int32_t kind, const char* path) override;
    void ReportFileUnusable() override;
    using CrdFileListener::FileCreated;
    void FileCreated(int32_t flag, const char* date, const char* time) override;
    int32_t PointNodeLoaded(DrawListNode* node, const char* description, int32_t* symbol) override;
    DuplicatePointHandler* GetDuplicateHandler(int32_t averaging, int32_t* applyToAll,
                                               int32_t doNotAsk) override;
    PointRemovalHandler* GetRemovalHandler() override;
    using CrdFileListener::SetBusy;
    void SetBusy(int32_t on) override;
    bool IsBusy() const { return busy_; }

    Job* m_job = nullptr;
    DuplicatePointHandler m_duplicate;
    PointRemovalHandler m_removal;

private:
    bool busy_ = false;
};
