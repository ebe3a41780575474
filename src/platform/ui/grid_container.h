// Children in rows of `columns` cells: each column as wide as its widest child, each row as
// tall as its tallest; columns (rows) holding an expanding child share the room left over.
#pragma once

#include "platform/ui/container.h"

class GridContainer : public Container {
public:
    explicit GridContainer(String name = "GridContainer") : Container(std::move(name)) {}

    void set_columns(int columns);
    int get_columns() const { return _columns; }
    int h_separation = 4;
    int v_separation = 4;

protected:
    Vector2 _get_minimum_size() const override;
    void _sort_children() override;

private:
    struct Tracks {
        std::vector<double> widths, heights;
        std::vector<bool> col_expand, row_expand;
    };
    Tracks measure() const;
    int _columns = 1;
};
