// The name over a figure in the world: small, centred on the figure and outlined so it reads on
// any ground.
#pragma once

#include <memory>

#include "platform/render/label_2d.h"

std::unique_ptr<Label2D> make_name_label(double y);
