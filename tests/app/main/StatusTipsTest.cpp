// The status-tip rule, rule by rule.
#include <gtest/gtest.h>

#include "StatusTips.h"

namespace {

// One named case: the inputs, and the key StatusTipKey must return for them.
struct TipCase {
    const char* name;
    StatusTipInputs inputs;
    const char* key;
};

// The base for most cases. A non-empty list and an album name rule out the first two rules, so
// each case adds only what its own rule needs.
StatusTipInputs Filled() {
    StatusTipInputs inputs;
    inputs.listEmpty = false;
    inputs.albumNameText = "Trip";
    return inputs;
}

}  // namespace

TEST(StatusTips, FirstRuleThatHoldsGivesTheKey) {
    // Several cases also meet a later rule's condition, to show which rule wins. An empty list
    // beats a missing album name, a missing name beats a built gallery, and a built gallery beats
    // alias focus.
    std::vector<TipCase> cases;
    cases.push_back({"empty list, even with no name", StatusTipInputs{}, "AddImagesToListTip"});
    {
        StatusTipInputs in = Filled();
        in.albumNameText.clear();
        in.galleryBuilt = true;
        cases.push_back({"no album name comes before built", in, "EnterAlbumNameTip"});
    }
    {
        StatusTipInputs in = Filled();
        in.galleryBuilt = true;
        in.aliasHasFocus = true;
        cases.push_back({"built comes before the alias", in, "ClearListTip"});
    }
    {
        StatusTipInputs in = Filled();
        in.aliasHasFocus = true;
        cases.push_back({"alias focused", in, "AliasTip"});
    }
    cases.push_back({"nothing described, empty edit", Filled(), "EnterPhotoDescrTip"});
    {
        // A single character in the focused description edit is too little: the key is "Ready",
        // not the next-photo tip.
        StatusTipInputs in = Filled();
        in.descriptionText = "a";
        in.descriptionHasFocus = true;
        cases.push_back({"one character typed is not enough", in, "Ready"});
    }
    {
        StatusTipInputs in = Filled();
        in.descriptionText = "\xC3\xA9";  // one UTF-16 unit in two UTF-8 bytes
        in.descriptionHasFocus = true;
        cases.push_back({"characters are counted, not bytes", in, "Ready"});
    }
    {
        // Two characters typed, the focus still in the edit and exactly one item described give
        // the next-photo tip. Losing the focus, or two described items, gives the publish tip
        // instead.
        StatusTipInputs in = Filled();
        in.descriptionText = "ab";
        in.descriptionHasFocus = true;
        in.describedItems = 1;
        cases.push_back({"second character with the focus", in, "NextPhotoTip"});
    }
    {
        StatusTipInputs in = Filled();
        in.descriptionText = "ab";
        in.describedItems = 1;
        cases.push_back({"typed but the edit lost the focus", in, "PublishButtonTip"});
    }
    {
        StatusTipInputs in = Filled();
        in.descriptionText = "ab";
        in.descriptionHasFocus = true;
        in.describedItems = 2;
        cases.push_back({"two described items", in, "PublishButtonTip"});
    }
    {
        // An empty edit no longer asks for a description once one item is described.
        StatusTipInputs in = Filled();
        in.describedItems = 1;
        cases.push_back({"described, edit empty", in, "PublishButtonTip"});
    }
    for (const TipCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(StatusTipKey(c.inputs), c.key);
    }
}
