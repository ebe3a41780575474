// Icons of spells, buffs and echoes below the content root, found only through catalogue ids
// so that no text from the server ever becomes a file path.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class Texture;

class WillIcons {
public:
    // "assets/will/<id>.png" for an id in its table ("spell", "buff" or "echo"), else "".
    static std::string icon_path(std::string_view type, std::string_view id);
    // The icon, or nullptr when the id is unknown or its file is missing; a missing file of a
    // known id is reported once for the whole program.
    static std::shared_ptr<Texture> lookup(std::string_view type, std::string_view id);
    // Forgets which missing icons were reported (tests).
    static void forget_missing();
};
