// The Options dialog's template as a table.
#include "OptionsDlgLayout.h"

namespace {

using K = OptionsControlKind;

// The drop-down lists are given the height of their closed box, the height of the edits beside
// them; the list they drop down is sized by the toolkit.
constexpr int kClosedListHeight = 12;

}  // namespace

// Each label comes just before the control it names, and that control's name key repeats the
// label's text key; the large-mode list has no label, so it takes its group box's key, and the
// preview frame takes "Template". Group boxes and labels use bare ids that OptionsId does not
// list. The preview frame and the private check box come last although they sit higher up, so Tab
// reaches them after Cancel. The count of 40 must match the header's declaration and the number of
// entries: too many initialisers will not compile, and too few would leave zeroed group-box
// entries with null keys at the end.
const std::array<OptionsControlSpec, 40> kOptionsControls = {{
    {1024, K::kGroupBox, 7, 7, 223, 25, "PageParam", nullptr},
    {1025, K::kLabel, 15, 20, 19, 8, "RowsNum", nullptr},
    {OptionsId::kRows, K::kNumberEdit, 39, 16, 21, 12, nullptr, "RowsNum"},
    {1027, K::kLabel, 65, 20, 28, 8, "ColsNum", nullptr},
    {OptionsId::kCols, K::kNumberEdit, 98, 16, 21, 12, nullptr, "ColsNum"},
    {1035, K::kLabel, 124, 20, 30, 8, "Template", nullptr},
    {OptionsId::kTemplate, K::kDropDownList, 156, 16, 70, kClosedListHeight, nullptr, "Template"},
    {1010, K::kGroupBox, 7, 33, 223, 25, "ThumbParam", nullptr},
    {1012, K::kLabel, 13, 46, 20, 8, "Width", nullptr},
    {OptionsId::kThumbWidth, K::kNumberEdit, 47, 42, 26, 12, nullptr, "Width"},
    {1013, K::kLabel, 87, 46, 22, 8, "Height", nullptr},
    {OptionsId::kThumbHeight, K::kNumberEdit, 123, 42, 26, 12, nullptr, "Height"},
    {1015, K::kLabel, 163, 46, 22, 8, "Quality", nullptr},
    {OptionsId::kThumbQuality, K::kNumberEdit, 199, 42, 26, 12, nullptr, "Quality"},
    {1017, K::kGroupBox, 7, 59, 223, 25, "ImageParam", nullptr},
    {1019, K::kLabel, 13, 72, 20, 8, "Width", nullptr},
    {OptionsId::kMediumWidth, K::kNumberEdit, 47, 68, 26, 12, nullptr, "Width"},
    {1020, K::kLabel, 87, 72, 22, 8, "Height", nullptr},
    {OptionsId::kMediumHeight, K::kNumberEdit, 123, 68, 26, 12, nullptr, "Height"},
    {1022, K::kLabel, 163, 72, 22, 8, "Quality", nullptr},
    {OptionsId::kMediumQuality, K::kNumberEdit, 199, 68, 26, 12, nullptr, "Quality"},
    {1031, K::kGroupBox, 7, 85, 332, 25, "LargeParam", nullptr},
    {1032, K::kLabel, 13, 98, 20, 8, "Width", nullptr},
    {OptionsId::kLargeWidth, K::kNumberEdit, 47, 94, 26, 12, nullptr, "Width"},
    {1034, K::kLabel, 87, 98, 22, 8, "Height", nullptr},
    {OptionsId::kLargeHeight, K::kNumberEdit, 123, 94, 26, 12, nullptr, "Height"},
    {1037, K::kLabel, 163, 98, 22, 8, "Quality", nullptr},
    {OptionsId::kLargeQuality, K::kNumberEdit, 199, 94, 26, 12, nullptr, "Quality"},
    {OptionsId::kLargeMode, K::kDropDownList, 235, 94, 100, kClosedListHeight, nullptr,
     "LargeParam"},
    {1050, K::kGroupBox, 7, 111, 332, 25, "UploadParam", nullptr},
    {1039, K::kLabel, 11, 124, 14, 8, "PublishCgi", nullptr},
    {OptionsId::kUrl, K::kTextEdit, 32, 120, 78, 12, nullptr, "PublishCgi"},
    {1051, K::kLabel, 117, 124, 17, 8, "UserEmail", nullptr},
    {OptionsId::kEmail, K::kTextEdit, 141, 120, 61, 12, nullptr, "UserEmail"},
    {1042, K::kLabel, 208, 124, 34, 8, "Password", nullptr},
    {OptionsId::kPassword, K::kPasswordEdit, 249, 120, 28, 12, nullptr, "Password"},
    {OptionsId::kSave, K::kPushButton, 127, 141, 50, 12, "Save", nullptr},
    {OptionsId::kCancel, K::kPushButton, 188, 141, 50, 12, "Cancel", nullptr},
    {OptionsId::kPreview, K::kPreviewFrame, 235, 11, 103, 73, nullptr, "Template"},
    {OptionsId::kPrivate, K::kCheckBox, 287, 120, 46, 12, "PrivateDesc", nullptr},
}};
