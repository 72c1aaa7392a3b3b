// upload-sink: a CGI program that appends the request body to ../received.dat and answers "OK",
// as the server appends a PUT body; the upload benchmark sends to it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main() {
    const int out = ::open("../received.dat", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    static char buffer[1 << 16];
    ssize_t got;
    while ((got = ::read(STDIN_FILENO, buffer, sizeof buffer)) > 0) {
        if (out >= 0 && ::write(out, buffer, static_cast<size_t>(got)) != got) break;
    }
    if (out >= 0) ::close(out);
    std::fputs("Content-Type: text/plain\n\nOK", stdout);
    return 0;
}
