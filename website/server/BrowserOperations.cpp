// Index rebuild, login with a server-side session, removal of a gallery.
#include "BrowserOperations.h"

#include <optional>
#include <vector>

#include "GalleryStore.h"
#include "IndexPage.h"
#include "LoginThrottle.h"
#include "SessionStore.h"
#include "SiteLock.h"
#include "UploadCommands.h"
#include "WebText.h"

namespace {

// Builds one Set-Cookie header line: CookieLine("pass", "t", false, true) gives "Set-Cookie:
// pass=t; path=/; HttpOnly; Secure; SameSite=Strict".
std::string CookieLine(const std::string& name, const std::string& value, bool scriptReadable,
                       bool secure) {
    // photocookie stays readable by login.js, which decides from it whether to ask for a login.
    return "Set-Cookie: " + name + "=" + value + "; path=/" + (scriptReadable ? "" : "; HttpOnly") +
           (secure ? "; Secure" : "") + "; SameSite=Strict\n";
}

// The web server sets HTTPS to "on" (any letter case) for a request that came over TLS.
bool OverHttps(const CCgiRequest& request) {
    std::string https = request.Variable("HTTPS");
    // Only ASCII letters are lowered, so "ON" and "On" count, while "1" or an unset variable do
    // not.
    for (char& c : https) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return https == "on";
}

// A CGI reply: the Status header, a plain-text type, the blank line that ends the headers, then
// the text.
std::string PlainText(const std::string& status, const std::string& text) {
    return "Status: " + status + "\nContent-Type: text/plain\n\n" + text;
}

}  // namespace

std::string RedirectTo(const std::string& location) {
    return "Status: 302 Found\nLocation: " + location + "\n\n";
}

// The form is read first so that Parameter can take "op" from a posted form as well as from the
// query string. An empty or unknown op gives 400.
std::string CBrowserOperations::Handle(CCgiRequest& request, int body) const {
    request.ReadForm(body);
    const std::string operation = request.Parameter("op");
    if (operation == "index") return Index();
    if (operation == "login") return Login(request);
    if (operation == "remove") return Remove(request);
    return PlainText("400 Bad Request", "Unknown operation.\n");
}

// Builds the index from the HTDOCS, TEMPLATES, INDEX and ROOT_URI settings; only success or
// failure leaves this method.
bool CBrowserOperations::CreateIndex() const {
    const CIndexPage index(m_config.Value("HTDOCS"), m_config.Value("TEMPLATES"),
                           m_config.Value("INDEX"), m_config.Value("ROOT_URI"));
    return index.CreateIndex().ok();
}

std::string CBrowserOperations::Index() const {
    // The reply is always plain text reading INDEX, with kCannotCreateIndex appended when the lock
    // or the rebuild fails.
    std::string reply = "Content-type: text/plain\n\nINDEX";
    CGalleryStore galleries(m_config.Value("HTDOCS"), m_config.Value("INDEX"));
    std::vector<CWorkFolder> leftovers;
    {
        auto lock = CSiteLock::Acquire(m_configPath);
        if (lock.ok()) leftovers = galleries.ClaimLeftovers();
        // When the lock cannot be taken, no leftovers are claimed, and the || stops before
        // CreateIndex is called.
        if (!lock.ok() || !CreateIndex()) reply += reply::kCannotCreateIndex;
    }
    // What killed requests left behind goes after the lock is released.
    for (CWorkFolder& leftover : leftovers) (void)galleries.Delete(std::move(leftover));
    return reply;
}

std::string CBrowserOperations::Login(const CCgiRequest& request) const {
    // Only a posted form: a password in the query string would stand in the web server's log.
    if (request.Variable("REQUEST_METHOD") != "POST") {
        return "Status: 405 Method Not Allowed\nAllow: POST\nContent-Type: text/plain\n\n"
               "Log in through the login form.\n";
    }
    // The session folder is checked before the password, so a misconfigured folder answers 500
    // without checking the login.
    const std::string folder = CSessionStore::FolderFor(m_config.Value("ACCESS"));
    if (!CSessionStore::EnsurePrivateFolder(folder).ok()) {
        return PlainText("500 Internal Server Error",
                         "Logins cannot be kept: the folder conf/sessions must belong to the web "
                         "server's user and "
                         "be closed to everyone else (chmod 700).\n");
    }
    const std::string email = request.FormField("email");
    // A failed check, whatever its reason inside CheckLogin, only sends the browser back to
    // /login_in.html.
    if (!CheckLogin(m_config, email, request.FormField("password"),
                    request.Variable("REMOTE_ADDR")))
        return RedirectTo("/login_in.html");
    CSessionStore sessions(folder);
    // The pass cookie carries this session token, not the password.
    const Result<std::string> token = sessions.Create(email, m_config.PasswordField(email));
    if (!token.ok())
        return PlainText("500 Internal Server Error",
                         "The login cannot be stored on the server.\n");
    const bool secure = OverHttps(request);
    // Three Set-Cookie lines come before the redirect, whose trailing blank line ends the header
    // block. The email is percent-encoded, matching the percent-decoding in CCgiRequest::Cookie.
    return CookieLine("login", PercentEncode(email), false, secure) +
           CookieLine("pass", token.value(), false, secure) +
           CookieLine("photocookie", "set", true, secure) + RedirectTo("/close.html");
}

std::string CBrowserOperations::Remove(const CCgiRequest& request) const {
    const std::string email = request.Cookie("login");
    const CSessionStore sessions(CSessionStore::FolderFor(m_config.Value("ACCESS")));
    // The session must match the login cookie's email and that user's password field; otherwise
    // the browser goes to /login.html.
    if (!sessions.Check(request.Cookie("pass"), email, m_config.PasswordField(email))) {
        return RedirectTo("/login.html");
    }
    CGalleryStore galleries(m_config.Value("HTDOCS"), m_config.Value("INDEX"));
    std::optional<CWorkFolder> gallery;
    std::vector<CWorkFolder> leftovers;
    bool indexed = false;
    {
        auto lock = CSiteLock::Acquire(m_configPath);
        // Without the lock nothing is detached, and the reply says the site is not configured.
        if (!lock.ok())
            return PlainText("500 Internal Server Error", "The site is not configured.\n");
        Result<CWorkFolder> detached = galleries.Detach(request.Parameter("dir"));
        if (!detached.ok()) {
            const ErrorCode code = detached.error().code;
            // A bad or unknown gallery name gives 404; any other failure to detach gives 500.
            if (code == ErrorCode::kInvalidArgument || code == ErrorCode::kNotFound) {
                return PlainText("404 Not Found", "No such gallery.\n");
            }
            return PlainText("500 Internal Server Error", "The gallery could not be removed.\n");
        }
        gallery = std::move(detached).value();
        // Leftovers are claimed and the index is rebuilt while the lock still covers the detached
        // state.
        leftovers = galleries.ClaimLeftovers();
        indexed = CreateIndex();
    }
    // The gallery has left the site; its files are deleted with no lock held.
    const Status deleted = galleries.Delete(std::move(*gallery));
    // Failures while deleting leftovers are ignored; only the gallery's own deletion decides the
    // reply.
    for (CWorkFolder& leftover : leftovers) (void)galleries.Delete(std::move(leftover));
    if (!deleted.ok()) {
        return PlainText("500 Internal Server Error",
                         "The gallery is off the site, but not all of its files could be deleted; "
                         "a later request tries again.\n");
    }
    // The gallery is gone but the index was not rebuilt, so the reply reports that instead of
    // redirecting.
    if (!indexed) return std::string(kPlainTextHeader) + reply::kCannotCreateIndex;
    return RedirectTo(m_config.Value("ROOT_URI"));
}
