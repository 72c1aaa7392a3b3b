// Index rebuild, login with a server-side session, removal of a gallery.
#include "BrowserOperations.h"

#include "GalleryStore.h"
#include "IndexPage.h"
#include "SessionStore.h"
#include "SiteLock.h"
#include "UploadCommands.h"
#include "WebText.h"

namespace {

std::string CookieLine(const std::string& name, const std::string& value, bool scriptReadable) {
    // photocookie stays readable by login.js, which decides from it whether to ask for a login.
    return "Set-Cookie: " + name + "=" + value + "; path=/" + (scriptReadable ? "" : "; HttpOnly") +
           "; SameSite=Strict\n";
}

std::string PlainText(const std::string& status, const std::string& text) {
    return "Status: " + status + "\nContent-Type: text/plain\n\n" + text;
}

}  // namespace

std::string RedirectTo(const std::string& location) { return "Status: 302 Found\nLocation: " + location + "\n\n"; }

std::string CBrowserOperations::Handle(CCgiRequest& request, int body) const {
    request.ReadForm(body);
    const std::string operation = request.Parameter("op");
    if (operation == "index") return Index();
    if (operation == "login") return Login(request);
    if (operation == "remove") return Remove(request);
    return PlainText("400 Bad Request", "Unknown operation.\n");
}

bool CBrowserOperations::CreateIndex() const {
    const CIndexPage index(m_config.Value("HTDOCS"), m_config.Value("TEMPLATES"), m_config.Value("INDEX"),
                           m_config.Value("ROOT_URI"));
    return index.CreateIndex().ok();
}

std::string CBrowserOperations::Index() const {
    std::string reply = "Content-type: text/plain\n\nINDEX";
    auto lock = CSiteLock::Acquire(m_configPath);
    if (!lock.ok() || !CreateIndex()) reply += reply::kCannotCreateIndex;
    return reply;
}

std::string CBrowserOperations::Login(const CCgiRequest& request) const {
    const std::string email = request.Parameter("email");
    if (!m_config.CheckAccess(email, request.Parameter("password"), "ADMIN")) return RedirectTo("/login_in.html");
    CSessionStore sessions(CSessionStore::FolderFor(m_config.Value("ACCESS")));
    const Result<std::string> token = sessions.Create(email, m_config.PasswordField(email));
    if (!token.ok()) return PlainText("500 Internal Server Error", "The login cannot be stored on the server.\n");
    return CookieLine("login", PercentEncode(email), false) + CookieLine("pass", token.value(), false) +
           CookieLine("photocookie", "set", true) + RedirectTo("/close.html");
}

std::string CBrowserOperations::Remove(const CCgiRequest& request) const {
    const std::string email = request.Cookie("login");
    const CSessionStore sessions(CSessionStore::FolderFor(m_config.Value("ACCESS")));
    if (!sessions.Check(request.Cookie("pass"), email, m_config.PasswordField(email))) {
        return RedirectTo("/login.html");
    }
    auto lock = CSiteLock::Acquire(m_configPath);
    if (!lock.ok()) return PlainText("500 Internal Server Error", "The site is not configured.\n");
    CGalleryStore galleries(m_config.Value("HTDOCS"), m_config.Value("INDEX"));
    const Status removed = galleries.RemoveGallery(request.Parameter("dir"));
    if (!removed.ok()) {
        const ErrorCode code = removed.error().code;
        if (code == ErrorCode::kInvalidArgument || code == ErrorCode::kNotFound) {
            return PlainText("404 Not Found", "No such gallery.\n");
        }
        // A gallery removed only in part still leaves the index to be rebuilt.
    }
    if (!CreateIndex()) return std::string(kPlainTextHeader) + reply::kCannotCreateIndex;
    return RedirectTo(m_config.Value("ROOT_URI"));
}
