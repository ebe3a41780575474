// The server's word on the player's buffs: the sound, the Will bar's marks and the guardian's
// glow by the buff's family.
#include <array>
#include <string_view>

#include "client/client.h"
#include "client/guardian/guardian_visual.h"
#include "client/ui/will_hotbar_panel.h"
#include "shared/buff_db.h"

namespace {
struct GlowPrefix {
    std::string_view prefix;
    int category;
};
// Buff ids name their family first; whatever matches none glows as magic.
constexpr std::array<GlowPrefix, 14> GLOW_PREFIXES = {{
    {"steady_aim", 0},
    {"iron_skin", 0},
    {"battle", 0},
    {"warlord", 0},
    {"stone", 0},
    {"berserker", 0},
    {"unbreakable", 0},
    {"eagle", 1},
    {"leather", 1},
    {"swift", 1},
    {"marksman", 1},
    {"deflect", 1},
    {"deadeye", 1},
    {"arrow", 1},
}};
constexpr int MAGIC_GLOW = 2;
constexpr std::string_view ALL_BUFFS = "__all__";
}  // namespace

int Client::buff_glow_category(std::string_view buff_id) {
    for (const GlowPrefix& row : GLOW_PREFIXES)
        if (buff_id.starts_with(row.prefix)) return row.category;
    return MAGIC_GLOW;
}

void Client::_on_buff_applied(const String& buff_id) {
    play_sound("buff_on");
    if (WillHotbarPanel* will = _panels.will_bar.get()) will->notify_buff_state(buff_id, true);
    if (auto* guardian = dynamic_cast<GuardianVisual*>(_world_state.guardian.get()))
        guardian->buff_glow(buff_glow_category(buff_id));
}

void Client::_on_buff_removed(const String& buff_id) {
    WillHotbarPanel* will = _panels.will_bar.get();
    if (!will) return;
    if (buff_id != ALL_BUFFS) {
        will->notify_buff_state(buff_id, false);
        return;
    }
    for (const BuffDefinition& buff : BuffDB::BUFFS) will->notify_buff_state(String(buff.id), false);
}
