// What Save makes of the texts typed into the Options dialog's number edits.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "Options.h"

/// A number field of the options record with its allowed range and the value that replaces a
/// number outside it.
struct OptionsNumberRule {
    int32_t COptions::*field;
    int32_t minimum;
    int32_t maximum;
    int32_t replacement;
};

/// The rules of the eleven number edits, in the order Save reads them: thumbnail width, height
/// and quality, medium width, height and quality, large width, height and quality, rows, columns.
extern const std::array<OptionsNumberRule, 11> kOptionsNumberRules;

/// The number at the start of `text`: an optional "-" and the decimal digits that follow it; 0
/// when the text starts otherwise. Numbers past the 32-bit range stop at its ends.
int32_t ParseDialogNumber(std::string_view text);

/// `value`, or the rule's replacement when `value` lies outside the rule's range.
int32_t CorrectOptionsNumber(const OptionsNumberRule& rule, int32_t value);

/// Parses `text`, corrects it by `rule` and stores the result in the rule's field of `options`.
void StoreOptionsNumber(COptions& options, const OptionsNumberRule& rule, std::string_view text);
