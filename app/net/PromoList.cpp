// Parsing the promotion list into click-through entries, and the list built into the program.
#include "PromoList.h"

#include "PingProtocol.h"
#include "Utf16.h"

namespace {

/// Adds the entry of one line, when it has a non-empty id and target.
void AddLine(std::u16string_view line, const std::string& host, PromoMap& map) {
    const size_t firstComma = line.find(u',');
    if (firstComma == std::u16string_view::npos || firstComma == 0) return;
    const std::u16string_view rest = line.substr(firstComma + 1);
    const size_t secondComma = rest.find(u',');
    if (secondComma == std::u16string_view::npos || secondComma == 0) return;
    const std::string id = Utf16ToUtf8(line.substr(0, firstComma));
    const std::string target = Utf16ToUtf8(rest.substr(0, secondComma));
    map[ClickThroughUrl(host, id, target)] = Utf16ToUtf8(rest.substr(secondComma + 1));
}

}  // namespace

void AddPromoEntries(std::u16string_view list, const std::string& host, PromoMap& map) {
    while (!list.empty()) {
        const size_t lineFeed = list.find(u'\n');
        std::u16string_view line = list;
        // A line feed at the very front (an empty line) makes the rest one line, as no line
        // feed at all does.
        if (lineFeed != std::u16string_view::npos && lineFeed > 0) {
            line = list.substr(0, lineFeed);
            list.remove_prefix(lineFeed + 1);
        } else {
            list = {};
        }
        AddLine(line, host, map);
    }
}

std::u16string BuiltInPromoList() {
    return u"0,http://www.tessaray.example/albavista/?a,Albavista - Photo and video galleries for "
           u"your own web site\n"
           u"0,http://www.tessaray.example/clipjoin/?a,Tessaray ClipJoin - Join and trim video "
           u"clips without recompressing\n"
           u"0,http://www.tessaray.example/framegrab/?a,Tessaray FrameGrab - Save any frame of a "
           u"video as a picture\n"
           u"0,http://www.tessaray.example/slidereel/?a,Tessaray SlideReel - Turn your photos into "
           u"a video slide show\n"
           u"0,http://www.tessaray.example/tuneshelf/?a,Tessaray TuneShelf - Sort and tag your "
           u"music collection\n"
           u"0,http://www.tessaray.example/discwriter/?a,Tessaray DiscWriter - Put videos on a "
           u"disc that plays in any player\n"
           u"0,http://www.tessaray.example/screentape/?a,Tessaray ScreenTape - Record your screen "
           u"with sound";
}
