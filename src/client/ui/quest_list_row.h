// One quest in the journal's list: its name in the colour of its standing, a little lighter
// under the pointer.
#pragma once

#include "platform/ui/button.h"

class QuestListRow : public Button {
public:
    static constexpr const char* SCENE = "client/ui/QuestListRow";

    QuestListRow();
    static void register_scene();

    void set_quest(const String& quest_id, const String& name, Color colour);
    const String& get_quest_id() const { return _quest_id; }

private:
    String _quest_id;
};
