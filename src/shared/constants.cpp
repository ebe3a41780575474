// Start-up platform flag and the version record of the login messages.
#include "shared/constants.h"

#include "shared/net_msg.h"

bool Constants::is_mobile_os(std::string_view os_name) {
    return os_name == "Android" || os_name == "iOS";
}

bool Constants::init_platform(std::string_view os_name) {
    IS_MOBILE = is_mobile_os(os_name);
    return IS_MOBILE;
}

ClientVersion Constants::client_version() {
    return ClientVersion{{"version", String(GAME_VERSION)}, {"protocol", NetMsg::protocol_number()}};
}
