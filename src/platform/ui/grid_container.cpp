// Grid layout.
#include "platform/ui/grid_container.h"

#include <algorithm>
#include <cmath>

// Lays children out row by row. measure() finds the smallest column widths and row heights; these
// add up to the minimum size, and _sort_children starts from them, hands out the spare room and
// places the cells. Hidden children are not sortable, so they leave no empty cell.
void GridContainer::set_columns(int columns) {
    _columns = std::max(1, columns);
    update_minimum_size();
}

GridContainer::Tracks GridContainer::measure() const {
    Tracks t;
    const auto children = get_sortable_children();
    const size_t cols = static_cast<size_t>(_columns);
    // Rounds up so that a part-filled last row counts: 7 children in 3 columns give (7 + 2) / 3 =
    // 3 rows.
    const size_t rows = (children.size() + cols - 1) / cols;
    // With fewer children than columns, the unused columns take neither width nor separation.
    t.widths.assign(std::min(cols, children.size()), 0.0);
    t.col_expand.assign(t.widths.size(), false);
    t.heights.assign(rows, 0.0);
    t.row_expand.assign(rows, false);
    for (size_t i = 0; i < children.size(); ++i) {
        const size_t c = i % cols, r = i / cols;
        const Vector2 m = children[i]->get_combined_minimum_size();
        t.widths[c] = std::max(t.widths[c], m.x);
        t.heights[r] = std::max(t.heights[r], m.y);
        if (children[i]->size_flags_horizontal & SIZE_EXPAND) t.col_expand[c] = true;
        if (children[i]->size_flags_vertical & SIZE_EXPAND) t.row_expand[r] = true;
    }
    return t;
}

Vector2 GridContainer::_get_minimum_size() const {
    const Tracks t = measure();
    double w = 0.0, h = 0.0;
    for (double x : t.widths) w += x;
    for (double y : t.heights) h += y;
    if (t.widths.size() > 1) w += h_separation * static_cast<double>(t.widths.size() - 1);
    if (t.heights.size() > 1) h += v_separation * static_cast<double>(t.heights.size() - 1);
    return {w, h};
}

void GridContainer::_sort_children() {
    Tracks t = measure();
    const Vector2 min = _get_minimum_size();
    // Splits the spare room evenly: 30 pixels over two expanding tracks add 15 to each. With no
    // expanding track the sizes stay as measured.
    auto share = [](std::vector<double>& sizes, const std::vector<bool>& expand, double extra) {
        const auto n = std::count(expand.begin(), expand.end(), true);
        if (n == 0 || extra <= 0.0) return;
        for (size_t i = 0; i < sizes.size(); ++i)
            if (expand[i]) sizes[i] += extra / static_cast<double>(n);
    };
    share(t.widths, t.col_expand, get_size().x - min.x);
    share(t.heights, t.row_expand, get_size().y - min.y);

    const auto children = get_sortable_children();
    const size_t cols = static_cast<size_t>(_columns);
    std::vector<double> xs(t.widths.size()), ys(t.heights.size());
    double acc = 0.0;
    for (size_t c = 0; c < xs.size(); ++c) {
        xs[c] = acc;
        acc += t.widths[c] + h_separation;
    }
    acc = 0.0;
    for (size_t r = 0; r < ys.size(); ++r) {
        ys[r] = acc;
        acc += t.heights[r] + v_separation;
    }
    for (size_t i = 0; i < children.size(); ++i) {
        const size_t c = i % cols, r = i / cols;
        // Both edges are rounded, not the length, so rounding errors do not add up along the grid:
        // a cell from 10.5 to 21 starts at 11 and is 10 wide.
        const double x0 = std::round(xs[c]), y0 = std::round(ys[r]);
        fit_child_in_rect(children[i], Rect2(x0, y0, std::round(xs[c] + t.widths[c]) - x0,
                                             std::round(ys[r] + t.heights[r]) - y0));
    }
}
