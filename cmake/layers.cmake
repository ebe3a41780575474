# The layers, bottom first. src/platform/core and src/shared never see SDL or the network.
client_layer(platform_core src/platform/core)
client_link(platform_core nlohmann_json::nlohmann_json PkgConfig::SIGCPP OpenSSL::Crypto Threads::Threads)

client_layer(shared src/shared)
client_link(shared platform_core)

# WebSocket (Beast, header-only) over TLS and MessagePack; msgpack must not pull in Boost's own adaptors.
find_package(Boost 1.74 REQUIRED)
find_package(msgpack CONFIG REQUIRED)
client_layer(platform_net src/platform/net)
client_link(platform_net platform_core shared Boost::headers OpenSSL::SSL msgpackc-cxx)
if(platform_net_IS_STATIC)
  target_compile_definitions(platform_net PUBLIC MSGPACK_NO_BOOST)
else()
  target_compile_definitions(platform_net INTERFACE MSGPACK_NO_BOOST)
endif()

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(libjpeg-turbo CONFIG REQUIRED)
client_layer(platform_render src/platform/render)
client_link(platform_render platform_core SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf
            libjpeg-turbo::turbojpeg)

client_layer(platform_audio src/platform/audio)
client_link(platform_audio platform_core SDL2::SDL2 SDL2_mixer::SDL2_mixer)

client_layer(platform_ui src/platform/ui)
client_link(platform_ui platform_render)

client_layer(services src/services)
client_link(services shared platform_audio platform_render)

client_layer(client_lib src/client)
client_link(client_lib services shared platform_net platform_ui)

# What the executable links: everything above.
add_library(client_app INTERFACE)
target_link_libraries(client_app INTERFACE client_lib)
