// One guild: display name, kind and its member masteries in order.
#pragma once

#include <span>
#include <string_view>

struct GuildDefinition {
    std::string_view id;
    std::string_view name;
    std::string_view type;
    std::span<const std::string_view> masteries;
};
