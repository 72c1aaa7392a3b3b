/* Loaded into gallery-upload by the tests (LD_PRELOAD): the process dies by SIGKILL when it
   deletes its record of the package (a path ending in ".pkg.sent"), as a client killed at that
   moment would: ALBAVISTA_KILL_AT_RECORD_DELETE=before dies with the record still there, =after
   right after it is gone. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>

static int IsRecord(const char* path) {
    static const char kSuffix[] = ".pkg.sent";
    const size_t length = strlen(path);
    return length >= sizeof kSuffix - 1 &&
           strcmp(path + length - (sizeof kSuffix - 1), kSuffix) == 0;
}

static int KillsAt(const char* moment) {
    const char* wanted = getenv("ALBAVISTA_KILL_AT_RECORD_DELETE");
    return wanted && strcmp(wanted, moment) == 0;
}

int unlink(const char* path) {
    typedef int (*Unlink)(const char*);
    const Unlink real = (Unlink)dlsym(RTLD_NEXT, "unlink");
    if (IsRecord(path) && KillsAt("before")) raise(SIGKILL);
    const int result = real(path);
    if (IsRecord(path) && KillsAt("after")) raise(SIGKILL);
    return result;
}
