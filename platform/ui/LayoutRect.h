// A rectangle of a dialog layout, in dialog units or in pixels.
#pragma once

/// A rectangle: in dialog units in a layout table, in pixels once placed or fitted.
struct LayoutRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    /// The first column right of the rectangle.
    constexpr int Right() const { return x + width; }
    /// The first row below the rectangle.
    constexpr int Bottom() const { return y + height; }
    bool operator==(const LayoutRect&) const = default;
};
