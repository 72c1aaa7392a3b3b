// Which promotion page the viewer shows: the pages present in adv/ and the choice among them.
#pragma once

#include <ctime>
#include <string>

/// The path of page `page`: programFolder + "adv/" + the number + ".html".
std::string AdvPagePath(const std::string& programFolder, int page);

/// The number of candidate pages 0 .. n-1: n starts at 1 and grows while page n has a size
/// above 0, so a missing or empty page ends the count. Page 0 is not looked at.
int CountAdvPages(const std::string& programFolder);

/// The page to show of `count`: with more than one, the C library's generator seeded with `now`
/// chooses (two starts in the same second choose alike); otherwise page 0, and the generator is
/// left alone.
int ChooseAdvPage(int count, std::time_t now);
