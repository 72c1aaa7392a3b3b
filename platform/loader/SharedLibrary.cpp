// dlopen of a soname and dlsym of its functions.
#include "SharedLibrary.h"

#include <dlfcn.h>

bool CSharedLibrary::Fail(std::string reason) {
    m_strError = std::move(reason);
    return false;
}

bool CSharedLibrary::Open() {
    // Never closed: the library stays loaded for the rest of the run.
    m_handle = ::dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
    if (m_handle) return true;
    const char* reason = ::dlerror();
    return Fail(std::string("cannot load ") + m_soname + ": " + (reason ? reason : "not found"));
}

void* CSharedLibrary::Symbol(const char* name) {
    void* symbol = m_handle ? ::dlsym(m_handle, name) : nullptr;
    if (!symbol) (void)Fail(std::string(m_soname) + " has no function " + name);
    return symbol;
}
