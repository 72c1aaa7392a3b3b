// The About box: product name, version, copyright line and the maker's e-mail link.
#pragma once

#include <wx/dialog.h>
#include <wx/icon.h>

#include "HyperLink.h"

class CProductClient;
class IShellOpener;

/// The About box, laid out in dialog units as its template gives it, grown where a text needs more
/// room under the toolkit's font (nothing is cut off). Its texts come from the text
/// table (`texts`, or g_pProductClient when null; a missing key shows the key): the caption from
/// AboutCaption, the group box from Development, then ProgName, Version, Email (the link, id
/// 21006) and Copyright. A click on the e-mail line opens "mailto:" and the address through
/// `opener` (the desktop's default programs when null). Run it with ShowModal().
class CAboutDlg : public wxDialog {
public:
    /// `icon` is the application icon shown at the left; an invalid icon leaves the place empty.
    explicit CAboutDlg(wxWindow* parent, const wxIcon& icon = wxNullIcon,
                       const CProductClient* texts = nullptr, IShellOpener* opener = nullptr);

    /// The e-mail link.
    CHyperLink* m_linkEmail = nullptr;
};
