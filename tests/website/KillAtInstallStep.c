/* Loaded into u.cgi by the tests (LD_PRELOAD): the process dies by SIGKILL at the step of an
   installation that ALBAVISTA_KILL_AT names, as a request killed at that moment would:
   "rename"      right after it renamed an unpacked gallery into place;
   "alias-file"  right after it created the gallery's alias file, before it wrote into it;
   "before-link" when it is about to make the alias link (the alias file is written);
   "after-link"  right after it made the alias link. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int KillsAt(const char* step) {
    const char* chosen = getenv("ALBAVISTA_KILL_AT");
    return chosen && strcmp(chosen, step) == 0;
}

static int IsGalleryInstall(const char* from, const char* to) {
    return strncmp(from, ".install.", 9) == 0 && strncmp(to, "GAL", 3) == 0;
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    typedef int (*Renameat2)(int, const char*, int, const char*, unsigned int);
    const Renameat2 real = (Renameat2)dlsym(RTLD_NEXT, "renameat2");
    const int result = real(fromFolder, from, toFolder, to, flags);
    if (result == 0 && IsGalleryInstall(from, to) && KillsAt("rename")) raise(SIGKILL);
    return result;
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    typedef int (*Renameat)(int, const char*, int, const char*);
    const Renameat real = (Renameat)dlsym(RTLD_NEXT, "renameat");
    const int result = real(fromFolder, from, toFolder, to);
    if (result == 0 && IsGalleryInstall(from, to) && KillsAt("rename")) raise(SIGKILL);
    return result;
}

int symlinkat(const char* target, int folder, const char* name) {
    typedef int (*Symlinkat)(const char*, int, const char*);
    const Symlinkat real = (Symlinkat)dlsym(RTLD_NEXT, "symlinkat");
    if (KillsAt("before-link")) raise(SIGKILL);
    const int result = real(target, folder, name);
    if (result == 0 && KillsAt("after-link")) raise(SIGKILL);
    return result;
}

int openat(int folder, const char* path, int flags, ...) {
    typedef int (*Openat)(int, const char*, int, ...);
    const Openat real = (Openat)dlsym(RTLD_NEXT, "openat");
    mode_t mode = 0;
    if (flags & O_CREAT) {
        va_list arguments;
        va_start(arguments, flags);
        mode = (mode_t)va_arg(arguments, int);
        va_end(arguments);
    }
    const int fd = real(folder, path, flags, mode);
    if (fd >= 0 && (flags & O_CREAT) && strcmp(path, "alias") == 0 && KillsAt("alias-file"))
        raise(SIGKILL);
    return fd;
}
