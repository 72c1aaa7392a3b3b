// The Options dialog's template: every control's id, kind, rectangle and text key.
#pragma once

#include <array>

/// What kind of control a template entry makes.
enum class OptionsControlKind {
    kGroupBox,
    kLabel,
    kNumberEdit,    ///< right-aligned edit
    kTextEdit,      ///< left-aligned edit
    kPasswordEdit,  ///< left-aligned edit showing password characters
    kDropDownList,
    kPreviewFrame,
    kCheckBox,
    kPushButton,
};

/// One control of the template: its window id, kind, rectangle in dialog units, the text-table
/// key of its text (null for none) and the key of the name that assistive technologies read for
/// it (the label beside an edit; null for its own text).
struct OptionsControlSpec {
    int id;
    OptionsControlKind kind;
    int x;
    int y;
    int width;
    int height;
    const char* textKey;
    const char* nameKey;
};

/// The dialog's client size in dialog units.
inline constexpr int kOptionsDialogWidth = 346;
inline constexpr int kOptionsDialogHeight = 160;

/// Control ids of the template.
namespace OptionsId {
inline constexpr int kSave = 1009;
inline constexpr int kThumbWidth = 1011;
inline constexpr int kThumbHeight = 1014;
inline constexpr int kThumbQuality = 1016;
inline constexpr int kMediumWidth = 1018;
inline constexpr int kMediumHeight = 1021;
inline constexpr int kMediumQuality = 1023;
inline constexpr int kRows = 1026;
inline constexpr int kCols = 1028;
inline constexpr int kCancel = 1029;
inline constexpr int kTemplate = 1030;
inline constexpr int kLargeWidth = 1033;
inline constexpr int kLargeHeight = 1036;
inline constexpr int kLargeQuality = 1038;
inline constexpr int kUrl = 1040;
inline constexpr int kPassword = 1041;
inline constexpr int kPreview = 1043;
inline constexpr int kLargeMode = 1049;
inline constexpr int kEmail = 1052;
inline constexpr int kPrivate = 1053;
}  // namespace OptionsId

/// The controls in template order, which is also the tab order.
extern const std::array<OptionsControlSpec, 40> kOptionsControls;
