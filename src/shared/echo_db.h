// The 25 echoes shared by client and server, and the mastery ranks that unlock them.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "shared/echo_definition.h"
#include "shared/echo_mastery_binding.h"

class EchoDB {
public:
    // Both tables hold the same ids in the same order.
    static const std::span<const EchoDefinition> ECHOES;
    static const std::span<const EchoMasteryBinding> ECHO_MASTERY;

    // The row, or the empty row after logging "[EchoDB] Unknown echo id: %s".
    static const EchoDefinition& get_echo(std::string_view echo_id);
    // Echo ids bound to exactly this mastery at exactly this level, in table order.
    static std::vector<std::string_view> get_echoes_for_mastery_level(std::string_view mastery, int level);
    // The rows of one skill family, in table order.
    static std::vector<const EchoDefinition*> get_echoes_for_skill(std::string_view skill);

    // Silent readers for panels that show whatever id the server sends.
    static const EchoDefinition& find(std::string_view echo_id);
    static const EchoMasteryBinding& get_binding(std::string_view echo_id);
};
