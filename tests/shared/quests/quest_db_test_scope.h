// Swaps a test's own quests in for the game's table for the life of the scope.
#pragma once

#include <utility>
#include <vector>

#include "shared/quests/quest_db.h"

class QuestDBTestScope {
public:
    explicit QuestDBTestScope(std::vector<QuestDefinition> quests) : _saved(std::move(QuestDB::test_quests)) {
        QuestDB::test_quests = std::move(quests);
    }
    ~QuestDBTestScope() { QuestDB::test_quests = std::move(_saved); }
    QuestDBTestScope(const QuestDBTestScope&) = delete;
    QuestDBTestScope& operator=(const QuestDBTestScope&) = delete;

private:
    std::vector<QuestDefinition> _saved;
};
