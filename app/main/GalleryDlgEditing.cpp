// The main window's album editing: Add, Remove, Up, Down, Sort, descriptions, selection, turns.
#include <wx/filename.h>
#include <wx/textctrl.h>

#include "FileDialogFilters.h"
#include "FileListBox.h"
#include "GalleryDlg.h"
#include "IMultiFilePicker.h"
#include "IPrompt.h"
#include "IShellOpener.h"
#include "ImageButton.h"
#include "PhotoPreview.h"
#include "VideoPreview.h"

// Writes the album after each edit and reports a write failure; the report is given only when the
// autosave hands one over, so a failure is not necessarily repeated on every later save.
void CGalleryDlg::SaveAutosave() {
    m_autosave.Save(m_album);
    std::optional<std::string> failure = m_autosave.TakeFailureToReport();
    if (!failure) return;
    // Told once the handler that saved has ended (it may be inside a list or edit notification);
    // the album stays in the window, and File Save... can still write it elsewhere.
    CallAfter([this, message = std::move(*failure)] {
        // The deferred call may run after closing has begun, when no message box should open over
        // the window.
        if (m_closing) return;
        (void)m_services.prompt->Show(
            kAlbumNotSaved + message +
                ".\n\nYour changes stay in the window, but they are lost when the program ends. "
                "Use File Save... to keep them in another file.",
            PromptStyle::kOkWarning);
    });
}

// Turns the list's index into an album index; a negative index (no entry selected) or one past the
// album's item count gives none, so callers may index m_items with any value it returns.
AlbumSelection CGalleryDlg::Selection() const {
    const int selection = m_listFiles->GetSelection();
    if (selection < 0 || selection >= static_cast<int>(m_album.m_items.size())) return std::nullopt;
    return static_cast<size_t>(selection);
}

void CGalleryDlg::RefreshList(AlbumSelection selection) {
    // One update of the whole list, however many entries changed.
    std::vector<std::string> paths;
    paths.reserve(m_album.m_items.size());
    for (const AlbumItem& item : m_album.m_items) paths.push_back(item.path);
    // An empty selection is passed on as -1, so the list shows no entry selected.
    m_listFiles->SetEntries(paths, selection ? static_cast<int>(*selection) : -1);
}

void CGalleryDlg::UpdateDescriptionEnabled() {
    // The edit takes text only while an existing entry is selected and no publish run has locked
    // the album.
    m_editDescription->Enable(!m_album.m_items.empty() && Selection().has_value() &&
                              !m_run.EditingLocked());
}

void CGalleryDlg::OnAdd() {
    const std::vector<std::string> files = m_services.filePicker->PickFiles(AddFilesFilters());
    const AlbumSelection selected = Selection();
    // The selection is read before the add, so the list keeps the entry that was selected; files
    // already in the album come back as duplicates and are reported one message each.
    const AlbumAddResult result = m_album.AddFiles(files);
    for (const std::string& path : result.duplicates) Tell(path + " " + Text("PhotoPresent"));
    if (result.addedCount > 0) RefreshList(selected);
    // The album differs from the last built gallery, whether or not anything new was added.
    m_run.ClearGalleryBuilt();
    SaveAutosave();
    UpdateDescriptionEnabled();
}

void CGalleryDlg::OnRemove() {
    const AlbumSelection selected = Selection();
    const AlbumEditResult result = m_album.RemoveItem(selected);
    // With nothing selected the removal changes nothing on screen; otherwise OnSelChangeList loads
    // the description and preview of the entry that now takes its place.
    if (selected) {
        RefreshList(result.selection);
        OnSelChangeList();
        if (m_album.m_items.empty()) {
            // Nothing is left to show: the removed photo does not stay on screen.
            m_videoPreview->ReleaseGraph();
            m_photoPreview->ShowEmpty();
        }
    }
    UpdateDescriptionEnabled();
    SaveAutosave();
}

void CGalleryDlg::OnUp() {
    const AlbumEditResult result = m_album.MoveUp(Selection());
    // A move at either end of the list (Up on the first entry, Down on the last) leaves changed
    // false, and the list is not rebuilt.
    if (result.changed) RefreshList(result.selection);
    if (result.mustSave) SaveAutosave();
}

void CGalleryDlg::OnDown() {
    const AlbumEditResult result = m_album.MoveDown(Selection());
    if (result.changed) RefreshList(result.selection);
    if (result.mustSave) SaveAutosave();
}

void CGalleryDlg::OnSort() {
    const AlbumEditResult result = m_album.SortByFileName(Selection());
    if (result.changed) RefreshList(result.selection);
    // The order reaches the file with the next save.
    if (result.mustSave) SaveAutosave();
}

void CGalleryDlg::StoreDescriptionFromEdit() {
    const AlbumEditResult result =
        m_album.StoreDescription(Selection(), m_editDescription->GetValue().utf8_string());
    if (result.mustSave) SaveAutosave();
}

// ChangeValue sends no text-change event, so the description is stored explicitly here.
void CGalleryDlg::SetDescriptionText(const std::string& text) {
    // Text set by the program counts as a change, as typed text does.
    m_editDescription->ChangeValue(wxString::FromUTF8(text));
    StoreDescriptionFromEdit();
}

void CGalleryDlg::OnSelChangeList() {
    UpdateDescriptionEnabled();
    const AlbumSelection selected = Selection();
    if (!selected) return;
    // Loading the new entry's description also stores it back through StoreDescriptionFromEdit.
    SetDescriptionText(m_album.DescriptionOf(*selected));
    // The running clip is released before either preview is shown, so a photo never appears over a
    // playing video.
    m_videoPreview->ReleaseGraph();
    const AlbumItem& item = m_album.m_items[*selected];
    if (IsPhotoPath(item.path)) {
        m_videoPreview->Hide();
        m_photoPreview->Show();
        ShowPreview();
    } else {
        m_photoPreview->Hide();
        m_videoPreview->Show();
        // The video preview is set up only once, on the first video entry selected; later
        // selections only rebuild its graph.
        if (!m_videoStarted) {
            m_videoStarted = true;
            m_videoPreview->Init(this, m_services.prompt);
        }
        m_videoPreview->BuildGraph();
        m_videoPreview->OpenFile(item.path);
        m_videoPreview->Play();
        m_videoPreview->ShowFirstFrame();
    }
    UpdatePreviewCursor();
}

void CGalleryDlg::ShowPreview() {
    const AlbumSelection selected = Selection();
    if (!selected) return;
    const AlbumItem& item = m_album.m_items[*selected];
    if (!IsPhotoPath(item.path)) return;
    m_photoPreview->ShowPhoto(item.path, item.angle);
}

void CGalleryDlg::UpdatePreviewCursor() {
    const AlbumSelection selected = Selection();
    const bool photo = selected && IsPhotoPath(m_album.m_items[*selected].path);
    // Only photos can be turned by clicking the preview, so only they get the rotate cursor.
    m_photoPreview->SetCursor(photo ? m_cursorRotate : wxNullCursor);
}

void CGalleryDlg::OnTurnEntry(bool clockwise) {
    // While a run goes on the builder reads the album: the preview's clicks wait for its end.
    if (m_run.EditingLocked()) return;
    const AlbumEditResult result = m_album.Rotate(
        Selection(),
        clockwise ? RotationDirection::kClockwise : RotationDirection::kCounterClockwise,
        m_editDescription->GetValue().utf8_string());
    // An unchanged album (nothing selected, or not a photo) leaves the preview and the file alone.
    if (!result.changed) return;
    ShowPreview();
    if (result.mustSave) SaveAutosave();
}

void CGalleryDlg::OnDblClkList() {
    const AlbumSelection selected = Selection();
    if (selected) m_services.opener->OpenFile(m_album.m_items[*selected].path);
}

void CGalleryDlg::SetAlbumNameText(const std::string& text) {
    m_editAlbumName->ChangeValue(wxString::FromUTF8(text));
    OnAlbumNameChanged();
}

void CGalleryDlg::SetAliasText(const std::string& text) {
    m_editAlias->ChangeValue(wxString::FromUTF8(text));
    OnAliasChanged();
}

void CGalleryDlg::OnAlbumNameChanged() {
    // The typed name goes straight into the album and is saved; SetAlbumNameText reaches here too,
    // since ChangeValue sends no event.
    m_album.m_strAlbumName = m_editAlbumName->GetValue().utf8_string();
    SaveAutosave();
}

void CGalleryDlg::OnAliasChanged() {
    m_album.m_strAlias = m_editAlias->GetValue().utf8_string();
    SaveAutosave();
}
