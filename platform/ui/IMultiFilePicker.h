// The Add button's file dialog (several files at once) behind an interface that tests can replace.
#pragma once

#include <string>
#include <vector>

#include "FileDialogFilters.h"

/// Lets the user choose several existing files at once.
class IMultiFilePicker {
public:
    virtual ~IMultiFilePicker() = default;
    /// Full paths of every file selected when the user confirmed, in the dialog's order, however
    /// many there are; empty when the user cancelled.
    virtual std::vector<std::string> PickFiles(const std::vector<FileDialogFilter>& filters) = 0;
};
