// A system library loaded by its soname on first use and kept for the rest of the run.
#pragma once

#include <mutex>
#include <string>

/// The soname of the library `name` ("libswscale") of the major version `major` (a macro of the
/// library's own headers, such as LIBSWSCALE_VERSION_MAJOR): the version this program was built
/// with.
#define ALBAVISTA_SONAME(name, major) name ".so." ALBAVISTA_SONAME_TEXT_(major)
#define ALBAVISTA_SONAME_TEXT_(major) ALBAVISTA_SONAME_DIGITS_(major)
#define ALBAVISTA_SONAME_DIGITS_(major) #major

/// One library of the system, opened the first time it is needed. Libraries that bring many
/// others with them cost every program start their loading and relocation when linked; opened
/// here, only a run that uses them pays, once.
class CSharedLibrary {
public:
    explicit CSharedLibrary(const char* soname) : m_soname(soname) {}

    /// Opens the library once, from whichever thread comes first, and runs `bind` (which looks its
    /// functions up with Find and prepares the library) once after; every later call answers the
    /// outcome of that first one. True when the library is ready; otherwise `error` says why.
    template <typename Bind>
    bool Load(std::string& error, Bind bind) {
        std::call_once(m_once, [&] {
            if (Open()) m_bLoaded = bind(*this);
        });
        if (!m_bLoaded) error = m_strError;
        return m_bLoaded;
    }

    /// Sets `function` to the library's function `name`; false, noting which is missing, when the
    /// library has none of that name.
    template <typename Function>
    bool Find(const char* name, Function& function) {
        function = reinterpret_cast<Function>(Symbol(name));
        return function != nullptr;
    }

    /// Notes why the library cannot be used; for `bind`'s own checks. Always false.
    bool Fail(std::string reason);

private:
    bool Open();
    void* Symbol(const char* name);

    const char* const m_soname;
    void* m_handle = nullptr;
    std::once_flag m_once;
    bool m_bLoaded = false;
    std::string m_strError;
};
