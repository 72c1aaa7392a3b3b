/* Loaded into u.cgi by the tests (LD_PRELOAD): the process dies by SIGKILL right after it has
   renamed an unpacked gallery into place, as a request killed at that moment would. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>

static int IsGalleryInstall(const char* from, const char* to) {
    return strncmp(from, ".install.", 9) == 0 && strncmp(to, "GAL", 3) == 0;
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    typedef int (*Renameat2)(int, const char*, int, const char*, unsigned int);
    const Renameat2 real = (Renameat2)dlsym(RTLD_NEXT, "renameat2");
    const int result = real(fromFolder, from, toFolder, to, flags);
    if (result == 0 && IsGalleryInstall(from, to)) raise(SIGKILL);
    return result;
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    typedef int (*Renameat)(int, const char*, int, const char*);
    const Renameat real = (Renameat)dlsym(RTLD_NEXT, "renameat");
    const int result = real(fromFolder, from, toFolder, to);
    if (result == 0 && IsGalleryInstall(from, to)) raise(SIGKILL);
    return result;
}
