// The frame both NPC talk windows share: a box low in the middle of the screen holding the
// speaker's name above the words.
#pragma once

class Control;
class Label;
class Panel;
class VBoxContainer;

struct TalkFrame {
    Panel* panel = nullptr;
    VBoxContainer* box = nullptr;
    Label* speaker = nullptr;
    Label* text = nullptr;

    // Builds Panel/VBox/SpeakerLabel and Panel/VBox/TextLabel under `window`.
    static TalkFrame build(Control* window, double width, double height);
};
