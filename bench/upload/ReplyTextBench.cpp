// reply-text-bench [RUNS]: how long a failure message takes to describe a hostile reply (a web
// page of '&', the shape that once cost a time growing with the square of its length) of 2 MB and
// of 16 MB, the HTTP client's limit, next to the peer: the same page of 64 KiB, the part of a
// reply that is read. Runs alternate between the sizes, after one warm-up each; each line gives
// the median wall time with its min-max and ratio = time / peer time (near 1: the length of the
// reply does not count).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "UploadReplyText.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Reply {
    const char* name;
    std::string body;
    std::vector<double> milliseconds;
};

double DescribeOnce(const std::string& body) {
    const Clock::time_point start = Clock::now();
    const std::string described = DescribeReply(500, body);
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Keeps the call from being dropped as unused.
    if (described.empty()) std::abort();
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const auto page = [](size_t bytes) { return "<html><body><p>" + std::string(bytes, '&'); };
    std::vector<Reply> replies = {{"64 KiB (peer)", page(kMaxReadReplyBytes), {}},
                                  {"2 MB", page(2 * 1024 * 1024), {}},
                                  {"16 MB", page(16 * 1024 * 1024), {}}};
    for (Reply& reply : replies) (void)DescribeOnce(reply.body);
    for (int run = 0; run < runs; ++run) {
        // The order turns every run, so that no size always follows the same one.
        for (size_t i = 0; i < replies.size(); ++i) {
            Reply& reply = replies[(i + static_cast<size_t>(run)) % replies.size()];
            reply.milliseconds.push_back(DescribeOnce(reply.body));
        }
    }
    double peerMedian = 0;
    for (Reply& reply : replies) {
        std::vector<double>& times = reply.milliseconds;
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        if (peerMedian == 0) peerMedian = median;
        std::printf("%-14s median %.3f ms (%.3f-%.3f), ratio %.2f\n", reply.name, median,
                    times.front(), times.back(), median / peerMedian);
    }
    return 0;
}
