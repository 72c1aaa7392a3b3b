// The status-tip rule of the main window.
#include "StatusTips.h"

#include "Utf16.h"

namespace {

// Counts UTF-16 code units, so "é" has length 1 here although it takes 2 bytes in UTF-8.
size_t Utf16Length(const std::string& text) {
    return Utf8ToUtf16(text).size();
}

}  // namespace

// The rules are checked in order and the first that holds wins. For example, a filled list and
// album name, no gallery built, the alias not focused, description "ab" focused and 1 described
// item give NextPhotoTip.
const char* StatusTipKey(const StatusTipInputs& inputs) {
    if (inputs.listEmpty) return "AddImagesToListTip";
    if (inputs.albumNameText.empty()) return "EnterAlbumNameTip";
    if (inputs.galleryBuilt) return "ClearListTip";
    if (inputs.aliasHasFocus) return "AliasTip";
    if (inputs.descriptionText.empty() && inputs.describedItems == 0) return "EnterPhotoDescrTip";
    if (Utf16Length(inputs.descriptionText) > 1 && inputs.descriptionHasFocus &&
        inputs.describedItems < 2) {
        return "NextPhotoTip";
    }
    if (inputs.describedItems >= 1) return "PublishButtonTip";
    return "Ready";
}
