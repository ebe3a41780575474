// Another player near this one, made and freed by the ticks that carry it.
#pragma once

#include "client/player/avatar.h"

class RemotePlayer : public Avatar {
public:
    static constexpr std::string_view SCENE = "client/player/RemotePlayer";

    explicit RemotePlayer(String name = "RemotePlayer") : Avatar(std::move(name)) {}
};
