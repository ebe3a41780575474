// Box layout: children whose share would fall below their minimum keep the minimum and drop
// out of the sharing, and the rest is shared again, until every share holds.
#include "platform/ui/box_container.h"

#include <algorithm>
#include <cmath>

// One set of code serves rows and columns, with the direction flag choosing which axis runs along
// the box and which across. The minimum size is the sum of the children's minimums along the box
// and the largest one across it. Sorting measures the children, divides the spare length among
// those that expand, then places them in order, each as deep as the box. In a box shorter than its
// minimum nothing shrinks, and the last children run past the end.
BoxContainer::BoxContainer(bool vertical, String name) : Container(std::move(name)), _vertical(vertical) {}

Vector2 BoxContainer::_get_minimum_size() const {
    double along = 0.0, across = 0.0;
    const auto children = get_sortable_children();
    for (const Control* c : children) {
        const Vector2 m = c->get_combined_minimum_size();
        along += _vertical ? m.y : m.x;
        across = std::max(across, _vertical ? m.x : m.y);
    }
    // Gaps lie only between children, so a single child adds none.
    if (children.size() > 1) along += separation * static_cast<double>(children.size() - 1);
    return _vertical ? Vector2(across, along) : Vector2(along, across);
}

void BoxContainer::_sort_children() {
    const auto children = get_sortable_children();
    if (children.empty()) return;
    const Vector2 size = get_size();
    const double length = _vertical ? size.y : size.x;
    const double cross = _vertical ? size.x : size.y;

    struct Item {
        double min;
        double final;
        bool expand;
        double ratio;
    };
    std::vector<Item> items;
    double min_total = separation * static_cast<double>(children.size() - 1);
    double ratio_total = 0.0;
    int expanders = 0;
    for (const Control* c : children) {
        const Vector2 m = c->get_combined_minimum_size();
        const int flags = _vertical ? c->size_flags_vertical : c->size_flags_horizontal;
        // A negative ratio would take length from the other expanders, so it counts as 0.
        Item it{_vertical ? m.y : m.x, 0.0, (flags & SIZE_EXPAND) != 0,
                std::max(0.0, c->size_flags_stretch_ratio)};
        min_total += it.min;
        if (it.expand) {
            ratio_total += it.ratio;
            ++expanders;
        }
        it.final = it.min;
        items.push_back(it);
    }

    double extra = std::max(0.0, length - min_total);
    if (expanders > 0 && extra > 0.0) {
        // Share the whole stretchable length among expanders, fixing those under their minimum.
        double stretch = extra;
        // Expanders share their own minimums as well as the spare length, so equal ratios give
        // equal final sizes rather than equal additions.
        for (const Item& it : items)
            if (it.expand) stretch += it.min;
        std::vector<bool> fixed(items.size(), false);
        // With length 300, no separation and two expanders of ratio 1 with minimums 200 and 50,
        // each share is 150. The first is under its minimum and is fixed at 200, leaving 100 for
        // the second. Every repeated pass has fixed at least one more item, so one pass more than
        // there are items is enough.
        for (int guard = 0; guard < static_cast<int>(items.size()) + 1; ++guard) {
            bool refit = false;
            for (size_t i = 0; i < items.size(); ++i) {
                if (!items[i].expand || fixed[i]) continue;
                const double share = ratio_total > 0.0 ? stretch * items[i].ratio / ratio_total : 0.0;
                if (share < items[i].min) {
                    fixed[i] = true;
                    stretch -= items[i].min;
                    ratio_total -= items[i].ratio;
                    items[i].final = items[i].min;
                    refit = true;
                }
            }
            if (!refit) break;
        }
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].expand && !fixed[i])
                items[i].final = ratio_total > 0.0 ? stretch * items[i].ratio / ratio_total : items[i].min;
        // Leaves alignment nothing to move by, even when every expander was fixed and the ratio
        // total has dropped to 0.
        extra = 0.0;
    }

    double pos = 0.0;
    if (expanders == 0 || ratio_total <= 0.0) {
        if (alignment == Alignment::CENTER)
            pos = std::floor(extra * 0.5);
        else if (alignment == Alignment::END)
            pos = extra;
    }
    for (size_t i = 0; i < children.size(); ++i) {
        // Whole pixels: each child ends where the rounded running total says.
        const double begin = std::round(pos);
        // Only the edges are rounded, not the running total, so errors do not add up: three
        // children of 33.33 with no separation get edges 0, 33, 67 and 100, that is widths 33, 34
        // and 33.
        const double end = std::round(pos + items[i].final);
        const Rect2 r =
            _vertical ? Rect2(0.0, begin, cross, end - begin) : Rect2(begin, 0.0, end - begin, cross);
        fit_child_in_rect(children[i], r);
        pos += items[i].final + separation;
    }
}
