// Each drop is a copy of the hidden template label, moved and faded by its own tween and freed
// when the tween ends.
#include "client/ui/xp_drops.h"

#include <algorithm>
#include <cctype>

#include "client/ui/interface_layout.h"
#include "platform/core/log.h"
#include "platform/core/scene_registry.h"
#include "platform/core/scene_tree.h"
#include "platform/core/tween.h"
#include "platform/ui/label.h"

void XpDrops::register_scene() {
    SceneRegistry::register_scene(SCENE, [] { return std::make_unique<XpDrops>(); });
}

XpDrops::XpDrops() : CanvasLayer("XpDrops") {
    // Over the world but under every window: a gain never covers a tip or a panel.
    layer = LAYER;
    auto column = std::make_unique<Control>("Column");
    column->set_anchors_preset(Control::Preset::CENTER_RIGHT);
    // Left of the right-hand column: drops rising there went under the quest tracker and were
    // lost for the last third of their rise.
    column->set_offsets(-InterfaceLayout::RIGHT_COLUMN - COLUMN_WIDTH, -160.0, -InterfaceLayout::RIGHT_COLUMN,
                        80.0);
    column->mouse_filter = Control::MouseFilter::IGNORE;
    _column = add_child(std::move(column));
    auto tmpl = std::make_unique<Label>("Template");
    tmpl->set_anchors_preset(Control::Preset::TOP_WIDE);
    tmpl->set_offsets(0.0, 0.0, 0.0, ROW_PX);
    tmpl->horizontal_alignment = Label::HAlign::CENTER;
    tmpl->set_font_color(Color(1.0f, 0.95f, 0.55f));
    tmpl->outline_size = 2;
    tmpl->hide();
    _template = _column->add_child(std::move(tmpl));
}

String XpDrops::skill_words(std::string_view skill) {
    String out(skill);
    bool word_start = true;
    for (char& c : out) {
        if (c == '_') {
            c = ' ';
            word_start = true;
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) c = static_cast<char>(word_start ? std::toupper(u) : std::tolower(u));
        word_start = false;
    }
    return out;
}

void XpDrops::add(int amount, std::string_view skill) {
    if (amount <= 0) return;
    auto label = std::make_unique<Label>("Drop", str_format("+%d %s", amount, skill_words(skill).c_str()));
    label->horizontal_alignment = _template->horizontal_alignment;
    label->set_font_size(_template->get_font_size());
    label->set_font_color(_template->get_font_color());
    label->outline_size = _template->outline_size;
    label->outline_color = _template->outline_color;
    label->mouse_filter = Control::MouseFilter::IGNORE;
    if (_column->is_layout_pending()) _column->layout_now();
    const double start_y = _column->get_size().y - ROW_PX + ROW_PX * _recent;
    label->anchor_left = _template->anchor_left;
    label->anchor_right = _template->anchor_right;
    label->set_offsets(_template->offset_left, start_y, _template->offset_right, start_y + ROW_PX);
    Label* drop = _column->add_child(std::move(label));

    ++_recent;
    if (SceneTree* tree = get_tree()) {
        tree->create_timer(
            STACK_WINDOW_SEC, [this] { _recent = std::max(0, _recent - 1); }, this);
    }

    // Offsets, not the position, so a relayout of the column cannot put the label back.
    auto tween = drop->create_tween();
    tween->set_parallel(true);
    tween
        ->tween_method(
            [drop, start_y](double y) {
                drop->offset_top = y;
                drop->offset_bottom = y + ROW_PX;
                drop->queue_layout();
            },
            start_y, start_y - RISE_PX, LIFE_SEC)
        .set_trans(Tween::Trans::QUAD)
        .set_ease(Tween::Ease::OUT);
    tween
        ->tween_property<float>([drop] { return drop->modulate.a; },
                                [drop](const float& a) { drop->modulate.a = a; }, 0.0f,
                                LIFE_SEC * (1.0 - SOLID_SHARE))
        .set_delay(LIFE_SEC * SOLID_SHARE);
    tween->chain();
    tween->tween_callback([drop] { drop->queue_free(); });
}
