#pragma once
// The program's file selection screen. It shows one folder at a time,
// folders first, with a list of file types, a name field, and accepts a
// file (or in folder mode a folder) only after the checks of its mode:
// an existing listed file to open, a valid new name or a confirmed
// replacement to save. Names typed into it always stay in the folder shown.
// Folders are the device's ("\Data\"), results end with a backslash.
#include <map>
#include <memory>
#include <ui/controls/CFixedStatic.h>
#include <ui/filedialog/FileSelectListing.h>
#include <ui/framework/CSimpleDialog.h>
#include <vector>

class FileSelectDlg : public CSimpleDialog
{
public:
    static constexpr UINT kTemplateId = 312;

    FileSelectDlg(int openMode, const char* typeSpec, const char* initialFolder, const char* initialName,
                  int flags, const char* descriptionSpec, const char* captionSpec, CWnd* parent,
                  const char* markedFile = nullptr, int initialFilter = -1, int folderChoice = 0,
                  int folderMode = 0, int ownerFlag = 0, const char* literalExtension = nullptr);
    ~FileSelectDlg() override;

    // ---- Results ----
    CString GetSelectedPath() const { return Folder + FileName; }
    CString GetFileName() const { return FileName; }
    CString GetFilterPattern() const { return FilterPattern; }
    int GetFolderChosen() const { return FolderChosen; }
    int GetAppendChoice(int* extra) const
    {
        if (extra)
            *extra = AppendExtra;
        return AppendChoice;
    }

    // ---- Set by owners before the screen runs ----
    int SetOkButtonIcon(int iconCommand, BOOL onCancel);
    void SetBarButtonIcon(UINT buttonId, int iconCommand);
    void SetOwnerValues(int first, int second)
    {
        OwnerValue1 = first;
        OwnerValue2 = second;
    }
    void SetExcludedFile(int flag, const char* path);
    void SetTextOverride(int key, UINT stringId);
    void AddFilterCheck(UINT patternId, UINT messageId, int kind);

    // Both patterns ("*.CRD") match over their common length from the third
    // character; "*" in the second matches anything.
    static bool PatternsMatch(const CString& first, const CString& second);
    // A name the file system accepts: no leading dot, none of \ / : * ? " < > |.
    static bool IsValidFileName(const CString& name);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnScreenDestroy() override;

    // ---- Folders and files made in the screen ----
    // Asks, proposes a free name (the typed one when valid) and starts
    // naming the new folder in the list.
    void NewFolder();
    void StartFolderNaming(int index);
    // Creates or renames the folder of the item; a name taken, invalid or
    // longer than a file name may be changes nothing. TRUE when applied.
    BOOL ApplyFolderName(int index, const CString& name);
    // Holds the selected file for a paste.
    void CopySelected();
    // Copies the held file into the folder shown, under a free copy name
    // in its own folder, after the user agreed.
    void PasteFile();
    void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    static constexpr int kMaxNameLength = 255;
    CString RenameOldName;
    int NewFolderPending = 0;
    CString NewFolderName;
    int LabelEditing = 0;
    CString ClipboardPath;

    // ---- The list ----
    void RefreshFileList();
    void EnterFolder(const CString& name);
    void UpFolder();
    void OnSelectionChanged(NMHDR* header, LRESULT* result);
    void OnListDoubleClick(NMHDR* header, LRESULT* result);
    void OnFilterChange();
    // The listed entry's name at index: folders first; empty outside the list.
    CString EntryName(int index, bool* isFolder = nullptr) const;

    unsigned char CaptionPrefixFlag = 0;
    CString FileName;
    CString FolderResult;
    CString Folder;
    CString MarkedName;
    int FilterIndex = 0;
    CString InitialEditText;
    CString FilterPattern;
    CString CurrentFolder;
    CString StartName;
    int OpenMode = 1;
    int FocusControlId = -1;
    int OkIconCommand = 0;
    int CancelIconCommand = 0;
    int SaveCheckMode = 2;
    int HeaderCheckMode = 0;
    CString HeaderPrefix1, HeaderPrefix2;
    int AppendChoice = 0;
    int AppendExtra = 0;
    CString FilterDescription;
    std::vector<CString> Patterns;
    std::vector<CString> Descriptions;
    int MultiPatternFilter = 0;
    FileSelectListing m_listing;
    int ExcludeFileFlag = 0;
    CString ExcludedPath;
    int FolderChoice = 0;
    CString SelectedFolder;
    int FolderChosen = 0;
    int UpdateLock = 0;
    int SetupLock = 1;
    int CreatePrompt = 0;
    int FolderMode = 0;
    int FolderOnlyListing = 0;
    struct FilterCheck
    {
        UINT patternId;
        UINT messageId;
        int kind;
    };
    std::vector<FilterCheck> FilterChecks;
    std::unique_ptr<std::map<CString, CString>> TextOverrides;
    CString ReselectName;
    int ReselectIndex = -1;
    int SelectedIndex = -1;
    int m_barIcons[6] = {0, 0, 0, 0, 0, 0};
    int OwnerValue1 = 0;
    int OwnerValue2 = 0;
    int OwnerFlag = 0;
    CString m_strCaptionText;
    CFixedStatic m_folderLabel;

private:
    CString ResolveItem(const CString& item, const CString& literal) const;
    void ChooseInitialFilter(int initialFilter, int folderChoice);
    void ChooseInitialFolder(const char* folder);
    void ChooseInitialName(const char* name);
    void ShowFolder();
    // Refuses the OK: results emptied, the name field selected.
    void Refuse(UINT messageId, const CString& text = CString());
    bool ExistsInList(const CString& name) const;
    bool Ask(const CString& text, UINT captionId);
    std::string SystemFolder() const;

    CommandCallback m_filterChanged;
    NotifyCallback m_doubleClick;
    NotifyCallback m_itemChanged;
    NotifyCallback m_beginEdit;
    NotifyCallback m_endEdit;
    CommandCallback m_copy;
    CommandCallback m_paste;

public:
    bool FolderListed(const CString& name) const;
};
