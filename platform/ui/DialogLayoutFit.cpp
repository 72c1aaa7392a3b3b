// Layout fitting: one vertical stretch and a left-to-right push, or rows that grow by themselves.
#include "DialogLayoutFit.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

bool Contains(const LayoutRect& outer, const LayoutRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

bool RowsOverlap(const LayoutRect& a, const LayoutRect& b) {
    return a.y < b.Bottom() && b.y < a.Bottom();
}

// Rows from `top` to `bottom` that grow by `growth` pixels.
struct Band {
    int top = 0;
    int bottom = 0;
    int growth = 0;
};

void StretchVertically(const std::vector<LayoutItem>& items, int clientHeight,
                       FittedLayout& fitted) {
    // One factor for all rows. The extra pixel keeps the rounding of top and bottom edges from
    // taking back what the factor gave.
    double stretch = 1.0;
    for (const LayoutItem& item : items) {
        if (item.role != LayoutRole::kGroupBox && item.design.height > 0 &&
            item.minHeight > item.design.height) {
            stretch = std::max(stretch, (item.minHeight + 1.0) / item.design.height);
        }
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const LayoutRect& design = items[i].design;
        const int top = static_cast<int>(std::lround(design.y * stretch));
        const int bottom = static_cast<int>(std::lround(design.Bottom() * stretch));
        fitted.boxes[i].y = top;
        fitted.boxes[i].height = bottom - top;
    }
    fitted.clientHeight = static_cast<int>(std::lround(clientHeight * stretch));
}

// Left and right edges under the push rule, given lower bounds for both.
class CHorizontalPass {
public:
    CHorizontalPass(const std::vector<LayoutItem>& items, const std::vector<int>& leastLeft,
                    const std::vector<int>& leastRight)
        : m_items(items),
          m_leastLeft(leastLeft),
          m_leastRight(leastRight),
          m_left(items.size(), 0),
          m_right(items.size(), 0),
          m_state(items.size(), kNotDone) {
        for (size_t i = 0; i < items.size(); ++i) RightOf(i);
    }

    const std::vector<int>& Left() const { return m_left; }
    const std::vector<int>& Right() const { return m_right; }

private:
    enum State { kNotDone, kInProgress, kDone };

    int RightOf(size_t i) {
        if (m_state[i] == kDone) return m_right[i];
        // Only a template whose controls overlap sideways could lead back here.
        if (m_state[i] == kInProgress) return m_items[i].design.Right();
        m_state[i] = kInProgress;
        const LayoutRect& design = m_items[i].design;
        int x = std::max(design.x, m_leastLeft[i]);
        for (size_t j = 0; j < m_items.size(); ++j) {
            const LayoutRect& other = m_items[j].design;
            if (j != i && other.Right() <= design.x && RowsOverlap(other, design)) {
                x = std::max(x, RightOf(j) + (design.x - other.Right()));
            }
        }
        int right = std::max(x + std::max(design.width, m_items[i].minWidth), m_leastRight[i]);
        if (m_items[i].role == LayoutRole::kGroupBox) {
            for (size_t c = 0; c < m_items.size(); ++c) {
                if (c != i && Contains(design, m_items[c].design)) {
                    right =
                        std::max(right, RightOf(c) + (design.Right() - m_items[c].design.Right()));
                }
            }
        }
        m_left[i] = x;
        m_right[i] = right;
        m_state[i] = kDone;
        return right;
    }

    const std::vector<LayoutItem>& m_items;
    const std::vector<int>& m_leastLeft;
    const std::vector<int>& m_leastRight;
    std::vector<int> m_left;
    std::vector<int> m_right;
    std::vector<State> m_state;
};

// Raises each edge to the largest of the edges that were aligned with it in the design. True
// when any bound rose.
bool AlignEdges(const std::vector<int>& designEdges, const std::vector<int>& fittedEdges,
                std::vector<int>& least) {
    bool raised = false;
    for (size_t i = 0; i < designEdges.size(); ++i) {
        int edge = fittedEdges[i];
        for (size_t j = 0; j < designEdges.size(); ++j) {
            if (designEdges[j] == designEdges[i]) {
                edge = std::max(edge, fittedEdges[j]);
            }
        }
        if (edge > least[i]) {
            least[i] = edge;
            raised = true;
        }
    }
    return raised;
}

// The smallest group box whose design holds item `i`; -1 for none.
int ContainerOf(const std::vector<LayoutItem>& items, size_t i) {
    int container = -1;
    for (size_t g = 0; g < items.size(); ++g) {
        if (g == i || items[g].role != LayoutRole::kGroupBox) continue;
        if (!Contains(items[g].design, items[i].design)) continue;
        if (container < 0 || Contains(items[container].design, items[g].design)) {
            container = static_cast<int>(g);
        }
    }
    return container;
}

// The edits of each row take the width left free at the row's end, shared alike, and push what
// lies to their right along. A row is what shares the first edit's rows and container.
void WidenEditsIntoFreeWidth(const std::vector<LayoutItem>& items, int designClientWidth,
                             int fittedClientWidth, std::vector<int>& left,
                             std::vector<int>& right) {
    std::vector<bool> done(items.size(), false);
    for (size_t e = 0; e < items.size(); ++e) {
        if (items[e].role != LayoutRole::kEdit || done[e]) continue;
        const int container = ContainerOf(items, e);
        std::vector<size_t> row;
        for (size_t j = 0; j < items.size(); ++j) {
            if (items[j].role == LayoutRole::kGroupBox) continue;
            if (!RowsOverlap(items[j].design, items[e].design)) continue;
            if (ContainerOf(items, j) != container) continue;
            row.push_back(j);
        }
        size_t last = row.front();
        std::vector<size_t> edits;
        for (size_t j : row) {
            if (items[j].design.Right() > items[last].design.Right()) last = j;
            if (items[j].role == LayoutRole::kEdit) {
                edits.push_back(j);
                done[j] = true;
            }
        }
        const int designEdge = container < 0 ? designClientWidth : items[container].design.Right();
        const int fittedEdge = container < 0 ? fittedClientWidth : right[container];
        const int margin = designEdge - items[last].design.Right();
        const int free = fittedEdge - margin - right[last];
        if (free <= 0) continue;
        // Each edit grows by its share; whatever lies right of an edit moves by that edit's share.
        const int count = static_cast<int>(edits.size());
        std::vector<int> shift(items.size(), 0);
        for (int k = 0; k < count; ++k) {
            const size_t edit = edits[k];
            const int share = free / count + (k < free % count ? 1 : 0);
            for (size_t j : row) {
                if (j == edit) {
                    right[j] += share;
                } else if (items[j].design.x >= items[edit].design.Right()) {
                    shift[j] += share;
                }
            }
        }
        for (size_t j : row) {
            left[j] += shift[j];
            right[j] += shift[j];
        }
    }
}

}  // namespace

FittedLayout FitDialogLayout(const std::vector<LayoutItem>& items, int clientWidth,
                             int clientHeight, int edgeSlack) {
    const size_t count = items.size();
    FittedLayout fitted;
    fitted.boxes.resize(count);
    StretchVertically(items, clientHeight, fitted);

    std::vector<int> designLeft(count);
    std::vector<int> designRight(count);
    int rightmost = 0;
    for (size_t i = 0; i < count; ++i) {
        designLeft[i] = items[i].design.x;
        designRight[i] = items[i].design.Right();
        rightmost = std::max(rightmost, designRight[i]);
    }
    // Edges aligned in the design stay aligned: push, align, and push again until nothing moves.
    // Every round only raises bounds, and aligned edges cannot push each other, so this ends.
    std::vector<int> leastLeft(designLeft);
    std::vector<int> leastRight(designRight);
    std::vector<int> left;
    std::vector<int> right;
    for (size_t round = 0; round <= count + 1; ++round) {
        const CHorizontalPass pass(items, leastLeft, leastRight);
        left = pass.Left();
        right = pass.Right();
        const bool leftRaised = AlignEdges(designLeft, left, leastLeft);
        const bool rightRaised = AlignEdges(designRight, right, leastRight);
        if (!leftRaised && !rightRaised) break;
    }
    const int fittedRight = count == 0 ? 0 : *std::max_element(right.begin(), right.end());
    for (size_t i = 0; i < count; ++i) {
        // Controls that reached the designed right edge, or nearly, follow it out.
        if (designRight[i] >= rightmost - edgeSlack) right[i] = fittedRight;
    }
    fitted.clientWidth = std::max(clientWidth, fittedRight + (clientWidth - rightmost));
    WidenEditsIntoFreeWidth(items, clientWidth, fitted.clientWidth, left, right);
    for (size_t i = 0; i < count; ++i) {
        fitted.boxes[i].x = left[i];
        fitted.boxes[i].width = right[i] - left[i];
    }
    return fitted;
}

FittedLayout FitToMinimumSizes(const std::vector<LayoutItem>& items, int clientWidth,
                               int clientHeight) {
    const size_t count = items.size();
    std::vector<int> growth(count, 0);
    std::vector<Band> bands;
    for (size_t i = 0; i < count; ++i) {
        const LayoutRect& design = items[i].design;
        growth[i] = std::max(0, items[i].minHeight - design.height);
        if (growth[i] > 0) bands.push_back({design.y, design.Bottom(), growth[i]});
    }
    // Grown controls whose rows overlap form one band that grows by its largest growth.
    std::sort(bands.begin(), bands.end(),
              [](const Band& a, const Band& b) { return a.top < b.top; });
    std::vector<Band> merged;
    for (const Band& band : bands) {
        if (!merged.empty() && band.top < merged.back().bottom) {
            merged.back().bottom = std::max(merged.back().bottom, band.bottom);
            merged.back().growth = std::max(merged.back().growth, band.growth);
        } else {
            merged.push_back(band);
        }
    }
    auto shiftAt = [&merged](int y) {
        int shift = 0;
        for (const Band& band : merged) {
            if (band.bottom <= y) shift += band.growth;
        }
        return shift;
    };

    FittedLayout fitted;
    fitted.boxes.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const LayoutRect& design = items[i].design;
        const bool text = items[i].role == LayoutRole::kText;
        LayoutRect rect = design;
        rect.y = design.y + shiftAt(design.y);
        rect.height = design.height + growth[i];
        if (growth[i] == 0 && text) {
            // A text on the row of a grown edit stays centred on it.
            for (const Band& band : merged) {
                if (band.top <= design.y && design.Bottom() <= band.bottom) {
                    rect.y += band.growth / 2;
                }
            }
        }
        if (text && items[i].minWidth > rect.width) {
            // Widened up to the next control on its right, never over it.
            int limit = items[i].minWidth;
            for (size_t j = 0; j < count; ++j) {
                const LayoutRect& other = items[j].design;
                if (j != i && RowsOverlap(other, design) && other.x >= design.Right()) {
                    limit = std::min(limit, other.x - design.x);
                }
            }
            rect.width = std::max(rect.width, limit);
        }
        fitted.boxes.push_back(rect);
    }
    fitted.clientWidth = clientWidth;
    fitted.clientHeight = clientHeight;
    for (const Band& band : merged) fitted.clientHeight += band.growth;
    return fitted;
}
